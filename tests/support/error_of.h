// The description of the run-time error a step throws, for tests that compare error texts.
#pragma once

#include <functional>
#include <string>

#include "core/errors.h"

namespace zav::test {

// The description of the RuntimeError `step` throws; "" when it throws none.
inline std::string ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const RuntimeError& e) {
        return e.Description();
    }
    return "";
}

}  // namespace zav::test
