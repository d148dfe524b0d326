#include "hamster/CarkaTikla.h"

namespace spinville {

void CarkaTikla::onTap() {}
void CarkaTikla::update() {}
void CarkaTikla::boolkapat() {
    hareketetcekmi = false;
}
bool CarkaTikla::IsPointerOverUIObject() const {
    return false;
}

}  // namespace spinville
