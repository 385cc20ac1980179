#include "platform/sdk/PublisherServices.h"

#include "platform/core/Log.h"

namespace engine {
namespace {
int g_count = 0;
}
void PublisherServices::Initialize() {
    ++g_count;
    Log::Write("PublisherServices: initialised");
}
int PublisherServices::InitializeCount() { return g_count; }
void PublisherServices::Reset() { g_count = 0; }
} // namespace engine
