#include "emulator/mapper.h"

namespace ziriri::devsim {

std::unique_ptr<Mapper> make_mapper(int number, BoardGeometry geometry)
{
    switch (number) {
    case 0:
        return make_nrom(geometry);
    case 1:
        return make_mmc1(geometry);
    case 2:
        return make_uxrom(geometry);
    case 3:
        return make_cnrom(geometry);
    case 4:
        return make_mmc3(geometry);
    case 7:
        return make_axrom(geometry);
    default:
        return nullptr;
    }
}

}  // namespace ziriri::devsim
