// libFuzzer target: fuzz::SwapJournal (FuzzEntries.h) on each input.
#include "FuzzEntries.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    fuzz::SwapJournal({data, size});
    return 0;
}
