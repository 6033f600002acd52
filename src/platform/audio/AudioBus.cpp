/*
 * Checks a bus volume and converts it between decibels and a linear factor.
 */
#include "platform/audio/AudioBus.h"

#include <cmath>
#include <limits>

namespace qm {

bool AudioBus::set_volume_db(double db) {
    if (std::isnan(db)) return false;
    volume_db_ = db;
    return true;
}

double AudioBus::gain() const { return muted_ ? 0.0 : db_to_linear(volume_db_); }

double AudioBus::db_to_linear(double db) {
    if (std::isnan(db)) return 0.0;
    // Twenty decibels are a factor of ten: -20 gives 0.1, and minus infinity gives 0.
    return std::pow(10.0, db / 20.0);
}

double AudioBus::linear_to_db(double linear) {
    if (!(linear > 0)) return -std::numeric_limits<double>::infinity();
    return 20.0 * std::log10(linear);
}

}  // namespace qm
