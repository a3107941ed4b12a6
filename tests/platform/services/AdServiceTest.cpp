/*
 * Checks that the recording advert service counts each request and logs one identical Info line
 * for it.
 */
#include "platform/services/AdService.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <memory>

namespace tw {
namespace {

TEST(RecordingAdServiceTest, CountsAndLogsEveryRequest) {
    RecordingAdService recording;
    // Requests go through the interface, while the count is read from the concrete recorder.
    AdService& service = recording;
    LogCapture log;
    EXPECT_EQ(recording.RequestCount(), 0);
    service.ShowInterstitial();
    service.ShowInterstitial();  // a wipe-out may be reported twice; each request counts
    EXPECT_EQ(recording.RequestCount(), 2);
    ASSERT_EQ(log.Lines().size(), 2u);
    for (const LogLine& line : log.Lines()) {
        EXPECT_EQ(line.level, LogLevel::Info);
        EXPECT_EQ(line.text, "Interstitial advert requested");
    }
}

}  // namespace
}  // namespace tw
