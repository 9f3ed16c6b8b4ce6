#include "zav/reading_exception.h"

namespace zav {

bool IsReadingException(std::int32_t status, std::int32_t cur, std::int32_t min, std::int32_t max) {
    if (status == 0) return true;
    if (min < max) return cur < min || cur > max;
    if (min > max) return cur > max && cur < min;  // the range wraps past the dial's rollover
    return false;
}

}  // namespace zav
