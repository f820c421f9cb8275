// The sync's browser half is Module.tgPersist (cmake/web/persistent-files.js), which the page
// may call too; here it is only asked for.
#include "engine/core/PersistentFiles.h"

#include <atomic>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // Required for: EM_JS

// clang-format off
EM_JS(void, tg_persist, (), {
    Module['tgPersist']();
});
EM_JS(void, tg_persist_then_report_exit, (int exitCode), {
    Module['tgPersist'](function() {
        if (Module['onExit']) {
            Module['onExit'](exitCode);
        }
    });
});
// clang-format on
#endif

namespace engine {

namespace {
std::atomic<std::uint64_t> s_Requests{0};
}  // namespace

void PersistentFiles::Sync()
{
    ++s_Requests;
#ifdef __EMSCRIPTEN__
    tg_persist();
#endif
}

void PersistentFiles::SyncThenReportExit([[maybe_unused]] int exitCode)
{
    ++s_Requests;
#ifdef __EMSCRIPTEN__
    tg_persist_then_report_exit(exitCode);
#endif
}

std::uint64_t PersistentFiles::Requests()
{
    return s_Requests.load();
}

}  // namespace engine
