// The Info operation: read the cartridge window twice, identify it, and say
// what the settings panel should show. Front ends format and apply the result.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ziriri {

struct InfoPanelValues {
    int mapper = 0;
    std::uint32_t prg_size = 0;
    std::uint32_t chr_size = 0;
    int mirroring = 3;
    std::uint32_t prg_crc = 0;
    int ram_size = 0;
};

struct InfoResult {
    QStringList lines;       // translated (context MainTab), in log order
    bool separator = false;  // append "<hr><br>" after the lines
    bool identified = false; // panel holds the values to select, in order:
                             // mapper, PRG, CHR, mirroring, PRG CRC, RAM
    InfoPanelValues panel;
    std::uint32_t signature = 0;
};

// Runs discovery, the init with the adapter mode and the two window reads.
// The built-in catalogue is consulted first, then the user's.
InfoResult run_cartridge_info(bool adapter_mode);

// One read of the window on an initialised device: its signature, or 0 when
// the read failed.
std::uint32_t read_window_signature();

}  // namespace ziriri
