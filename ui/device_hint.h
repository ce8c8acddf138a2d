// What the window says when no device was found: where it looked and how to
// point it at a volume mounted elsewhere.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

#include "device/discovery.h"

namespace ziriri {

// The lines for the volumes as they are now and the --device choice.
QStringList no_device_hint();

// The same from given facts: override is the --device path (empty when none),
// survey every mounted volume with its verdict.
QStringList no_device_hint(const std::string& override_path, const std::vector<VolumeReport>& survey);

}  // namespace ziriri
