#include "platform/core/Log.h"
int main() {
    engine::Log::Write("quillora");
    return 0;
}
