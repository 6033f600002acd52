#pragma once
// One named mixing bus ("Master", "background", "effects"): a volume in
// decibels and a mute switch that apply to every player routed to it.
// 0 dB leaves a sound as it is; minus infinity silences it.
#include <string>

namespace qm {

class AudioBus {
public:
    explicit AudioBus(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    double volume_db() const { return volume_db_; }
    // A value that is not a number is refused (false) and the volume stays.
    bool set_volume_db(double db);
    bool is_muted() const { return muted_; }
    void set_muted(bool muted) { muted_ = muted; }
    // The linear factor this bus applies: 0 when muted.
    double gain() const;

    static double db_to_linear(double db);
    // 0 gives minus infinity; a negative factor counts as 0.
    static double linear_to_db(double linear);

private:
    std::string name_;
    double volume_db_ = 0;
    bool muted_ = false;
};

}  // namespace qm
