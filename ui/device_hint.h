// What the window says when no device was found: where it looked and how to
// point it at a volume mounted elsewhere.
#pragma once

#include <functional>

#include <QStringList>

#include <string>
#include <vector>

#include "device/discovery.h"

class QWidget;

namespace ziriri {

// The lines for the volumes as they are now and the --device choice.
QStringList no_device_hint();

// The same from given facts: override is the --device path (empty when none),
// survey every mounted volume with its verdict.
QStringList no_device_hint(const std::string& override_path, const std::vector<VolumeReport>& survey);

// With several devices attached and none named, asks the user which one to
// use and keeps the answer for the rest of the session (as --device would).
// False when the user chose none.
bool choose_device(QWidget* parent);
// What asks: the devices' mount points in, the chosen one (or empty) out.
// Tests replace it.
extern std::function<QString(QWidget* parent, const QStringList& devices)> device_chooser;

}  // namespace ziriri
