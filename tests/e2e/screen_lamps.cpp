#include "screen_lamps.h"

#include <QByteArray>
#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "child_process.h"

namespace e2e {
namespace {

struct Rgb {
    int r, g, b;
};

// Key faces as the artwork draws them.
constexpr Rgb kUnlitFace = {241, 241, 241};
constexpr Rgb kGreenFace = {1, 240, 46};
constexpr Rgb kRedFace = {175, 1, 3};
constexpr int kTolerance = 40;  // per channel
// Share of the key's middle that must show a face colour: the captions and
// the arrow tiles cover the rest.
constexpr double kMinShare = 0.2;

constexpr int kGrabAttempts = 5;
constexpr std::chrono::milliseconds kGrabRetryPause{100};

bool Near(QRgb pixel, Rgb face) {
    return std::abs(qRed(pixel) - face.r) <= kTolerance &&
           std::abs(qGreen(pixel) - face.g) <= kTolerance &&
           std::abs(qBlue(pixel) - face.b) <= kTolerance;
}

}  // namespace

std::optional<QImage> GrabScreen() {
    // A grab can fail now and then while the server is busy (import gives up
    // or writes a cut image); that says nothing about the program, so retry.
    for (int attempt = 0; attempt < kGrabAttempts; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(kGrabRetryPause);
        const CommandResult shot = RunCommand({"import", "-window", "root", "ppm:-"});
        if (shot.exit_status != 0) continue;
        QImage image;
        const QByteArray data(shot.output.data(), static_cast<qsizetype>(shot.output.size()));
        if (image.loadFromData(data, "PPM")) return image;
    }
    return std::nullopt;
}

Lamp LampOf(const QImage& screen, const ScreenRect& key) {
    std::array<int, 3> counts{};  // unlit, green, red
    int pixels = 0;
    for (int y = key.y + key.height / 4; y < key.y + key.height * 3 / 4; ++y) {
        for (int x = key.x + key.width / 4; x < key.x + key.width * 3 / 4; ++x) {
            if (!screen.valid(x, y)) continue;
            const QRgb pixel = screen.pixel(x, y);
            ++pixels;
            counts[0] += Near(pixel, kUnlitFace);
            counts[1] += Near(pixel, kGreenFace);
            counts[2] += Near(pixel, kRedFace);
        }
    }
    const auto covers = [pixels](int count) { return pixels > 0 && count >= kMinShare * pixels; };
    if (covers(counts[1])) return Lamp::kGreen;
    if (covers(counts[2])) return Lamp::kRed;
    if (covers(counts[0])) return Lamp::kUnlit;
    return Lamp::kNone;
}

const char* LampName(Lamp lamp) {
    switch (lamp) {
        case Lamp::kUnlit:
            return "unlit";
        case Lamp::kGreen:
            return "green";
        case Lamp::kRed:
            return "red";
        case Lamp::kNone:
            break;
    }
    return "no key face";
}

}  // namespace e2e
