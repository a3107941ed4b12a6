#pragma once
// The adverts the game shows between levels, and the provider used where no real one is wired in.

namespace tw {

/// Serves the game's requests for adverts.
class AdService {
public:
    virtual ~AdService() = default;

    /// Asks for a full-screen advert shown between two plays (the game asks when the player's crowd is
    /// wiped out). The game goes on at once; how and whether the advert shows is the provider's concern.
    virtual void ShowInterstitial() = 0;
};

/// An advert provider that shows nothing: it logs and counts the requests, for headless runs and tests.
class RecordingAdService : public AdService {
public:
    /// Logs "Interstitial advert requested" at info and counts the request.
    void ShowInterstitial() override;

    int RequestCount() const { return _requestCount; }

private:
    int _requestCount = 0;
};

}  // namespace tw
