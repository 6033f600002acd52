#pragma once
// The entry panel ui/NotifUI: a dark panel with a thin gold border, an icon
// on the left and, beside it, a bold title line over the text. The
// notification popup shows one, and the achievements screen lists one per
// achievement. Children: Icon (the picture), VBox/Title and VBox/Content.
// It lets the pointer through, so a popup never blocks a click below it.
#include <string>

#include "platform/controls/Control.h"
#include "platform/files/Value.h"

namespace qm {

class Label;
class Sprite;
class VBoxContainer;

class NotifUI : public Control {
public:
    static constexpr const char* SCENE_ID = "ui/NotifUI";
    static constexpr const char* DEFAULT_ICON = "assets/sample_notify.png";
    static constexpr double DEFAULT_WIDTH = 560;
    static constexpr double DEFAULT_HEIGHT = 120;

    NotifUI();
    ~NotifUI() override;

    // The title line; a null title hides the line.
    void set_title(const Value& title);
    void set_content(const std::string& content);
    // Shows the picture at the path; a picture that cannot be loaded shows no
    // icon and the text takes its room. Returns whether it loaded.
    bool set_icon(const std::string& path);
    bool has_icon() const;
    // Keeps the width and makes the panel as tall as its text needs, never
    // below its minimum height.
    void fit_to_content();
    // Text sizes of the title line and the text (the popup's by default).
    void set_font_sizes(int title, int content);

    Label* title_label() const { return TITLE; }
    Label* content_label() const { return CONTENT; }
    Sprite* icon() const { return ICON; }

    // Whether a picture resource can really be shown (exists and decodes).
    static bool picture_loads(const std::string& path);

    void _draw(Renderer& renderer) override;

protected:
    void _layout_children() override;

private:
    // Where the text column starts: after the icon when there is one.
    double text_left() const;

    VBoxContainer* VBOX = nullptr;
    Label* TITLE = nullptr;
    Label* CONTENT = nullptr;
    Sprite* ICON = nullptr;
};

}  // namespace qm
