#include "platform/sdk/PublisherServices.h"

#include <memory>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace engine {
namespace {
// What one runtime's boot did with the SDK.
struct PublisherState {
    int initialized = 0;
};
} // namespace

void PublisherServices::Initialize() {
    Runtime& rt = Runtime::Get();
    PublisherState* s = rt.Find<PublisherState>();
    if (!s) s = &rt.Install(std::make_unique<PublisherState>());
    ++s->initialized;
    Log::Write("PublisherServices: initialised");
}

int PublisherServices::InitializeCount() {
    Runtime* rt = Runtime::Current();
    const PublisherState* s = rt ? rt->Find<PublisherState>() : nullptr;
    return s ? s->initialized : 0;
}

} // namespace engine
