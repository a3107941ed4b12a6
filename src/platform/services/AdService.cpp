/*
 * Counts an advert request, logs it and returns without showing anything.
 */
#include "platform/services/AdService.h"

#include "platform/log/Log.h"

namespace tw {

void RecordingAdService::ShowInterstitial() {
    ++_requestCount;
    Log::Info("Interstitial advert requested");
}

}  // namespace tw
