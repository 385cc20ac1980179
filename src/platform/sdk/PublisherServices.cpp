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
    ++Runtime::Get().Ensure<PublisherState>().initialized;
    Log::Write("PublisherServices: initialised");
}

int PublisherServices::InitializeCount() {
    const PublisherState* s = Runtime::FindInCurrent<PublisherState>();
    return s ? s->initialized : 0;
}

} // namespace engine
