/*
 * Queues callbacks until a report makes the counts complete, then runs them in the order they were
 * added.
 */
#include "core/asset_loading.h"
#include "platform/context.h"

namespace odelia {

AssetLoading& AssetLoading::instance() { return platform::Context::current().service<AssetLoading>(); }

void AssetLoading::report(uint64_t bytesLoaded, uint64_t bytesTotal) {
  loaded_ = bytesLoaded;
  total_ = bytesTotal;
  if (!complete()) return;
  // Emptying the member first lets a callback register another or report again without disturbing
  // this loop.
  auto done = std::move(waiting_);
  waiting_.clear();
  for (auto& call : done) call();
}

void AssetLoading::whenComplete(std::function<void()> done) {
  if (complete())
    done();
  else
    waiting_.push_back(std::move(done));
}

}  // namespace odelia
