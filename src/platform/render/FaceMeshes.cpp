#include "platform/render/FaceMeshes.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

namespace tw {
namespace {

constexpr float PI = 3.14159265358979f;
constexpr float HEAD_RADIUS = 0.1f;
constexpr float LIFT = 0.003f;  // above the skin, so the decal never fights the head for depth
// Heights on the face, from the head's centre: the features sit low enough that a cap, a band or a
// helmet over the forehead leaves the brows in sight.
constexpr float EYE_Y = 0.004f;
constexpr float BROW_Y = 0.03f;
constexpr float MOUTH_Y = -0.046f;

constexpr std::uint32_t EYE = 0xFF241B1Bu;
constexpr std::uint32_t SPARK = 0xFFFFFFFFu;
constexpr std::uint32_t BROW = 0xFF20283Au;
constexpr std::uint32_t MOUTH = 0xFF2A1E7Au;

// How one expression bends the features; lengths in metres on the face.
struct FaceStyle {
    float eyeHeight = 0.02f;    // vertical radius of each eye
    float eyeSquint = 0.0f;     // the right eye's extra height (uneven eyes for madness, confusion)
    float browLift = 0.0f;      // up from the resting height
    float browTilt = 0.0f;      // radians; positive drops the inner ends (a frown)
    float browSkew = 0.0f;      // raises the right brow and lowers the left
    float mouthWidth = 0.05f;   // full width
    float mouthCurve = 0.0f;    // the corners' rise above the middle (a smile is positive)
    float mouthThick = 0.006f;  // closed lips' thickness at the middle
    float mouthSlant = 0.0f;    // the right corner's rise (a smirk)
    float mouthWave = 0.0f;     // a wobble along the line (confusion, madness)
    float mouthOpenDepth = 0.024f;
};

FaceStyle StyleOf(FaceExpression expression) {
    FaceStyle s;
    switch (expression) {
        case FaceExpression::Anger:
        case FaceExpression::Angry:
            s.browTilt = 0.45f, s.browLift = -0.004f, s.mouthCurve = -0.010f, s.mouthWidth = 0.045f;
            s.eyeHeight = 0.016f;
            break;
        case FaceExpression::Compassion:
            s.browTilt = -0.35f, s.browLift = 0.004f, s.mouthCurve = 0.006f, s.mouthWidth = 0.036f;
            break;
        case FaceExpression::Confuse:
            s.browSkew = 0.008f, s.eyeSquint = -0.006f, s.mouthSlant = 0.008f, s.mouthWave = 0.003f;
            break;
        case FaceExpression::Evil:
            s.browTilt = 0.6f, s.eyeHeight = 0.013f, s.mouthCurve = 0.012f, s.mouthSlant = 0.006f;
            s.mouthWidth = 0.062f;
            break;
        case FaceExpression::Happy:
            s.browLift = 0.006f, s.mouthCurve = 0.016f, s.mouthWidth = 0.058f, s.mouthThick = 0.010f;
            break;
        case FaceExpression::Impatience:
            s.browTilt = 0.15f, s.browLift = -0.003f, s.eyeHeight = 0.014f, s.mouthWidth = 0.04f;
            s.mouthThick = 0.004f, s.mouthSlant = -0.004f;
            break;
        case FaceExpression::Madness:
            s.browSkew = 0.012f, s.browTilt = 0.3f, s.eyeHeight = 0.024f, s.eyeSquint = -0.012f;
            s.mouthCurve = 0.010f, s.mouthWidth = 0.066f, s.mouthWave = 0.005f, s.mouthThick = 0.009f;
            break;
        case FaceExpression::Neutral:
            break;
        case FaceExpression::Sad:
            s.browTilt = -0.5f, s.mouthCurve = -0.014f, s.mouthWidth = 0.044f, s.eyeHeight = 0.017f;
            break;
        case FaceExpression::Surprised:
            s.browLift = 0.014f, s.eyeHeight = 0.025f, s.mouthWidth = 0.026f, s.mouthThick = 0.016f;
            s.mouthOpenDepth = 0.02f;
            break;
        case FaceExpression::Usual:
            s.mouthCurve = 0.006f;
            break;
    }
    return s;
}

// Lays a point of the face plane onto the front of the head sphere, just above the skin.
Vec3 OnHead(float x, float y) {
    const float r = HEAD_RADIUS + LIFT;
    const float z = std::sqrt(std::max(r * r - x * x - y * y, 0.0f));
    return Vec3(x, y, z);
}

class FaceBuilder {
public:
    MeshData mesh;

    // A flat patch of the face plane: centre + ring, with per-vertex blend-shape offsets in the plane.
    template <class Shape>
    void Patch(std::uint32_t rgba, std::size_t count, const Shape& shape) {
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < count; ++i) {
            Vec2 p, d0, d1;
            shape(i, p, d0, d1);
            ids.push_back(Vertex(rgba, p, d0, d1));
        }
        for (std::size_t i = 1; i + 1 < count; ++i) {
            mesh.Triangle(ids[0], ids[i], ids[i + 1]);
        }
    }

    // A strip between two rows of points (upper[i], lower[i]).
    void Strip(std::uint32_t rgba, const std::vector<std::array<Vec2, 2>>& upper,
               const std::vector<std::array<Vec2, 2>>& lower, const std::vector<Vec2>& lowerOpen) {
        std::vector<std::uint32_t> top, bottom;
        for (std::size_t i = 0; i < upper.size(); ++i) {
            top.push_back(Vertex(rgba, upper[i][0], upper[i][1], Vec2(0.0f)));
            bottom.push_back(Vertex(rgba, lower[i][0], lower[i][1], lowerOpen[i]));
        }
        for (std::size_t i = 0; i + 1 < upper.size(); ++i) {
            mesh.Triangle(top[i], bottom[i], bottom[i + 1]);
            mesh.Triangle(top[i], bottom[i + 1], top[i + 1]);
        }
    }

private:
    std::uint32_t Vertex(std::uint32_t rgba, Vec2 p, Vec2 d0, Vec2 d1) {
        MeshVertex v;
        v.position = OnHead(p.x, p.y);
        v.normal = glm::normalize(v.position);
        v.rgba = rgba;
        v.shape0 = OnHead(p.x + d0.x, p.y + d0.y) - v.position;
        v.shape1 = OnHead(p.x + d1.x, p.y + d1.y) - v.position;
        return mesh.Add(v);
    }
};

void AddEye(FaceBuilder& face, float cx, float cy, float height) {
    constexpr std::size_t RIM = 14;
    const float width = 0.016f;
    face.Patch(EYE, RIM + 1, [&](std::size_t i, Vec2& p, Vec2& blink, Vec2& open) {
        open = Vec2(0.0f);
        if (i == 0) {
            p = Vec2(cx, cy);
            blink = Vec2(0.0f, -height * 0.2f);
            return;
        }
        const float a = 2.0f * PI * static_cast<float>(i - 1) / static_cast<float>(RIM - 1);
        p = Vec2(cx + width * std::cos(a), cy + height * std::sin(a));
        // Shut: every point comes down to a thin lid line a little below the centre.
        const float target = cy - height * 0.2f + (p.y > cy ? 0.0015f : -0.0015f);
        blink = Vec2(0.0f, target - p.y);
    });
    // The highlight vanishes into the lid with the rest of the eye.
    const float sx = cx + width * 0.35f;
    const float sy = cy + height * 0.4f;
    face.Patch(SPARK, 8, [&](std::size_t i, Vec2& p, Vec2& blink, Vec2& open) {
        open = Vec2(0.0f);
        const float a = 2.0f * PI * static_cast<float>(i) / 8.0f;
        p = Vec2(sx + 0.0045f * std::cos(a), sy + 0.0045f * std::sin(a) + 0.0004f);
        blink = Vec2(0.0f, (cy - height * 0.2f) - p.y);
    });
}

void AddBrow(FaceBuilder& face, float side, const FaceStyle& s) {
    const float cx = side * 0.036f;
    const float cy = BROW_Y + s.browLift + side * s.browSkew * 0.5f;
    const float half = 0.016f;
    // Along the brow from its inner end (towards x = 0) outwards: a positive tilt raises the outer end,
    // which drops the inner one.
    const float tilt = s.browTilt * side;
    const Vec2 along(std::cos(tilt), std::sin(tilt));
    const Vec2 up(-along.y, along.x);
    const Vec2 c(cx, cy);
    const Vec2 corners[4] = {c - along * half - up * 0.003f, c + along * half - up * 0.003f,
                             c + along * half + up * 0.003f, c - along * half + up * 0.003f};
    face.Patch(BROW, 4, [&](std::size_t i, Vec2& p, Vec2& blink, Vec2& open) {
        p = corners[i];
        blink = Vec2(0.0f, -0.003f);  // brows dip a touch as the eyes close
        open = Vec2(0.0f, 0.002f);
    });
}

void AddMouth(FaceBuilder& face, const FaceStyle& s) {
    constexpr int STEPS = 12;
    const float cy = MOUTH_Y;
    std::vector<std::array<Vec2, 2>> upper, lower;
    std::vector<Vec2> open;
    for (int i = 0; i <= STEPS; ++i) {
        const float t = static_cast<float>(i) / STEPS * 2.0f - 1.0f;  // −1 left corner .. 1 right corner
        const float x = t * s.mouthWidth * 0.5f;
        const float y =
            cy + s.mouthCurve * t * t + s.mouthSlant * t * 0.5f + s.mouthWave * std::sin(t * 7.0f);
        const float thick = s.mouthThick * (1.0f - 0.6f * t * t) + 0.0015f;
        upper.push_back({Vec2(x, y + thick * 0.5f), Vec2(0.0f)});
        lower.push_back({Vec2(x, y - thick * 0.5f), Vec2(0.0f)});
        open.push_back(Vec2(0.0f, -s.mouthOpenDepth * (1.0f - t * t)));
    }
    face.Strip(MOUTH, upper, lower, open);
}

}  // namespace

std::optional<FaceExpression> ParseFaceName(std::string_view name) {
    static constexpr std::pair<std::string_view, FaceExpression> NAMES[] = {
        {"Anger", FaceExpression::Anger},
        {"Angry", FaceExpression::Angry},
        {"Compassion", FaceExpression::Compassion},
        {"Confuse", FaceExpression::Confuse},
        {"Evil", FaceExpression::Evil},
        {"Happy", FaceExpression::Happy},
        {"Impatience", FaceExpression::Impatience},
        {"Madness", FaceExpression::Madness},
        {"Neutral", FaceExpression::Neutral},
        {"Sad", FaceExpression::Sad},
        {"Surprised", FaceExpression::Surprised},
        {"Usual", FaceExpression::Usual},
    };
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t end = name.find('_', start);
        pieces.push_back(name.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    if (pieces.size() < 3 || (pieces[0] != "Face" && pieces[0] != "face") || pieces[2].empty()) {
        return std::nullopt;
    }
    std::string expression(pieces[2]);
    expression[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(expression[0])));
    for (const auto& [known, value] : NAMES) {
        if (expression == known) {
            return value;
        }
    }
    return std::nullopt;
}

MeshData FaceDecal(FaceExpression expression) {
    const FaceStyle style = StyleOf(expression);
    FaceBuilder face;
    AddEye(face, -0.034f, EYE_Y, style.eyeHeight);
    AddEye(face, 0.034f, EYE_Y, style.eyeHeight + style.eyeSquint);
    AddBrow(face, -1.0f, style);
    AddBrow(face, 1.0f, style);
    AddMouth(face, style);
    face.mesh.blendShapeCount = 2;
    return std::move(face.mesh);
}

}  // namespace tw
