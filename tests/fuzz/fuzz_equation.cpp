// libFuzzer target of the equation parser: any text is compiled or refused with a reason,
// and a compiled one evaluates without reading past its values or its stack.
#include "resources/Equation.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize) {
    const std::string_view text(reinterpret_cast<const char*>(pData), nSize);
    static const std::vector<std::string> names = {"Z", "Y", "rpm"};
    const double values[] = {2.0, -0.5, 3000.0};
    CEquation equation;
    std::string why;
    if (!equation.Parse(text, names, why)) {
        if (why.empty() || !equation.Empty()) __builtin_trap();
        return 0;
    }
    for (double x : {0.0, 1.0, -1.0, 65535.0, 1e300})
        (void)equation.Evaluate(x, values);
    return 0;
}
