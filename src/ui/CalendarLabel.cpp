/*
 * Fixes the heading's whole look in its constructor, so a new label needs only its text.
 */
#include "ui/CalendarLabel.h"

#include "ui/OfficeLook.h"

namespace qm {

CalendarLabel::CalendarLabel() : Label("CalendarLabel") {
    set_align(HAlign::Center);
    set_valign(VAlign::Bottom);
    set_font(FontStyle::Bold);
    set_font_size(22);
    set_font_color(story_look::gold_bright);
}

}  // namespace qm
