/*
 * Checks how a head's expression is chosen by mesh name, from the string helper up to the
 * component that swaps the mesh. A mesh name is cut at underscores, its third piece is capitalised
 * and then looked up as a face type, and each step that can fail raises its own error. The picker
 * holds a list of such meshes, finds its renderer on a child of the head, and changes the shown
 * mesh on request. The last tests feed face types and mesh lists through the data loader, where
 * bad values are collected as load errors.
 */
#include "cosmetics/FaceErrors.h"
#include "cosmetics/FaceMesh.h"
#include "cosmetics/FacePicker.h"
#include "cosmetics/StringExtensions.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tw {
namespace {

using test::TestWorld;

TEST(StringExtensionsTest, ToCapitalChangesOnlyTheFirstCharacter) {
    EXPECT_EQ(StringExtensions::ToCapital("happy"), "Happy");
    // The rest of the word keeps its case, which is why an all-capitals piece later fails to match
    // a face name.
    EXPECT_EQ(StringExtensions::ToCapital("hAPPY"), "HAPPY");
    EXPECT_EQ(StringExtensions::ToCapital("Usual"), "Usual");
    EXPECT_EQ(StringExtensions::ToCapital("1st"), "1st");
    EXPECT_EQ(StringExtensions::ToCapital("x"), "X");
}

TEST(StringExtensionsTest, AMissingOrEmptyInputIsRaisedForTheParameterInput) {
    try {
        StringExtensions::ToCapital(static_cast<const char*>(nullptr));
        FAIL() << "a missing input must raise";
    } catch (const ArgumentMissingError& error) {
        EXPECT_EQ(error.ParamName(), "input");
    }
    // C++ takes the first handler that fits, so the one for a missing input stands before the
    // general one. In that order an empty input wrongly reported as missing fails the test instead
    // of passing as an ArgumentError.
    try {
        StringExtensions::ToCapital("");
        FAIL() << "an empty input must raise";
    } catch (const ArgumentMissingError&) {
        FAIL() << "an empty input is not a missing one";
    } catch (const ArgumentError& error) {
        EXPECT_STREQ(error.what(), "input cannot be empty");
        EXPECT_EQ(error.ParamName(), "input");
    }
}

/// The face-name rule: what a mesh name gives, or which error it raises.
struct NameCase {
    std::string name;
    // Holds a value exactly when error is None; that branch of the test dereferences it without
    // checking, so a new row must keep the two in step.
    std::optional<FaceType> face;
    // OutOfRange means there is no third piece at all, while Empty means it exists but has no
    // characters. "Face_Blue" would have two pieces; "Face_Blue_" has three, the last one empty.
    // Parse means the piece has text that names no expression.
    enum class Error { None, OutOfRange, Parse, Empty } error = Error::None;
};

TEST(FaceNameRuleTest, TheThirdPieceCapitalisedNamesTheExpression) {
    const std::vector<NameCase> cases = {
        {"Face_Blue_Happy", FaceType::Happy},
        {"Face_Blue_happy", FaceType::Happy},                     // only the first letter may be lower case
        {"Face_Blue_Surprised_LOD1_extra", FaceType::Surprised},  // later pieces are ignored
        {"__Usual", FaceType::Usual},                             // empty pieces count as pieces
        {"Face_Blue_Anger", FaceType::Anger},
        {"Face_Blue_Usual_", FaceType::Usual},
        {"Face_Blue_HAPPY", std::nullopt, NameCase::Error::Parse},  // only the first character changes
        {"Face_Blue_Grin", std::nullopt, NameCase::Error::Parse},
        {"Face_Blue_ happy", std::nullopt, NameCase::Error::Parse},
        {"Face_Blue_5", std::nullopt, NameCase::Error::Parse},
        {"Face_Happy", std::nullopt, NameCase::Error::OutOfRange},
        {"FaceHappy", std::nullopt, NameCase::Error::OutOfRange},
        {"", std::nullopt, NameCase::Error::OutOfRange},
        {"Face_Blue_", std::nullopt, NameCase::Error::Empty},
        {"Face_Blue__Happy", std::nullopt, NameCase::Error::Empty},
    };
    for (const NameCase& c : cases) {
        // Adds the mesh name to each failure, since the checks below do not all print it.
        SCOPED_TRACE(c.name);
        switch (c.error) {
            case NameCase::Error::None: {
                const FaceMesh mesh(c.name);
                EXPECT_EQ(mesh.Type, *c.face);
                EXPECT_EQ(mesh.Mesh, c.name);
                break;
            }
            case NameCase::Error::OutOfRange:
                EXPECT_THROW(FaceMesh{c.name}, std::out_of_range);
                break;
            case NameCase::Error::Parse:
                EXPECT_THROW(FaceMesh{c.name}, ParseError);
                break;
            case NameCase::Error::Empty:
                // EXPECT_THROW would check the type alone; catching by hand lets the message be
                // compared too.
                try {
                    FaceMesh mesh(c.name);
                    ADD_FAILURE() << "no error";
                } catch (const ArgumentError& error) {
                    EXPECT_STREQ(error.what(), "input cannot be empty");
                }
                break;
        }
    }
}

TEST(FaceTypeTest, NamesEveryMemberAndNumbersTheRest) {
    // The position in this list is the number of the enum member, and data files may use that
    // number. Inserting a member in the middle would therefore change what existing numbers mean.
    // The list must also have at least FACE_TYPE_COUNT entries, or the loop reads past its end.
    const std::vector<std::string> names = {"Anger",   "Angry", "Compassion", "Confuse",
                                            "Evil",    "Happy", "Impatience", "Madness",
                                            "Neutral", "Sad",   "Surprised",  "Usual"};
    for (int i = 0; i < FACE_TYPE_COUNT; ++i) {
        EXPECT_EQ(FaceTypeName(static_cast<FaceType>(i)), names[static_cast<std::size_t>(i)]);
        EXPECT_EQ(FaceTypeFromName(names[static_cast<std::size_t>(i)]), static_cast<FaceType>(i));
    }
    // The valid numbers run from 0 to 11, so 12 and -1 are the nearest values outside on either
    // side.
    EXPECT_EQ(FaceTypeName(static_cast<FaceType>(12)), "12");
    EXPECT_EQ(FaceTypeName(static_cast<FaceType>(-1)), "-1");
    // The lookup itself does not capitalise. "Face_Blue_happy" works as a mesh name because the
    // piece is capitalised before it gets here.
    EXPECT_EQ(FaceTypeFromName("happy"), std::nullopt);
}

TEST(FaceTypeTest, DataFilesNameAnExpressionOrGiveItsNumber) {
    struct Case {
        const char* json;
        std::optional<FaceType> expected;  // nothing: the value does not load
    };
    const Case cases[] = {
        {R"("Sad")", FaceType::Sad}, {R"(11)", FaceType::Usual},  {R"(0)", FaceType::Anger},
        {R"("sad")", std::nullopt},  {R"("Grin")", std::nullopt}, {R"(12)", std::nullopt},
        {R"(-1)", std::nullopt},     {R"(2.5)", std::nullopt},    {R"(null)", std::nullopt},
    };
    for (const Case& c : cases) {
        LoadErrors errors;
        DecodeContext context{nullptr, errors, "test.json", {}, "Onlooker"};
        // No row expects Happy from a successful load, so finding it afterwards proves that a
        // rejected value left the target untouched.
        FaceType face = FaceType::Happy;
        Codec<FaceType>::Decode(face, Json::parse(c.json), context, "/_face");
        EXPECT_EQ(errors.Empty(), c.expected.has_value()) << c.json;
        EXPECT_EQ(face, c.expected.value_or(FaceType::Happy)) << c.json;
    }
}

/// A head with a picker, an unrelated first child, the face child and a second, later face child.
class FacePickerTest : public ::testing::Test {
protected:
    // The order of creation matters: the skull has a renderer but the wrong name, and FaceDecal
    // must come before Face2 to be the first match. The children exist before the frame runs
    // because the picker searches for them then.
    FacePickerTest() {
        SceneObject& head = world.ActiveScene().CreateObject("Head");
        world.ActiveScene().CreateObject("Skull", &head).AddBehaviour<DeformableMeshRenderer>();
        face = AddFace(head, "FaceDecal", "Face_Blue_Usual");
        later = AddFace(head, "Face2", "Face_Blue_Sad");
        picker = head.AddBehaviour<FacePicker>();
        world.Frames(1);  // the first frame finds the face renderer
    }

    static DeformableMeshRenderer* AddFace(SceneObject& head, const std::string& name,
                                           const std::string& mesh) {
        auto* renderer = head.GetScene()->CreateObject(name, &head).AddBehaviour<DeformableMeshRenderer>();
        renderer->SetSharedMesh(mesh);
        return renderer;
    }

    TestWorld world;
    DeformableMeshRenderer* face = nullptr;
    DeformableMeshRenderer* later = nullptr;
    FacePicker* picker = nullptr;
};

TEST_F(FacePickerTest, TheFirstDirectChildNamedFaceCarriesTheRenderer) {
    EXPECT_EQ(picker->FaceRenderer(), face);
    EXPECT_EQ(picker->ActiveFace(), FaceType::Usual);
}

TEST_F(FacePickerTest, PickFaceShowsTheFirstEntryOfTheType) {
    // Two entries give Happy, the second through a lower-case piece, so the pick below has to
    // choose. The trailing "_2" is a fourth piece and plays no part in the type.
    picker->SetFaces({"Face_Blue_Happy", "Face_Red_happy", "Face_Blue_Angry_2"});
    EXPECT_TRUE(picker->HasFace(FaceType::Happy));
    EXPECT_FALSE(picker->HasFace(FaceType::Sad));

    picker->PickFace(FaceType::Happy);
    EXPECT_EQ(face->SharedMeshName(), "Face_Blue_Happy");
    EXPECT_EQ(picker->ActiveFace(), FaceType::Happy);
    picker->PickFace(FaceType::Angry);
    EXPECT_EQ(face->SharedMeshName(), "Face_Blue_Angry_2");
    EXPECT_EQ(later->SharedMeshName(), "Face_Blue_Sad");  // only the face renderer changes
}

TEST_F(FacePickerTest, AFaceNotInTheListIsRaisedByNameAndTheFaceStays) {
    picker->SetFaces({"Face_Blue_Happy"});
    picker->PickFace(FaceType::Happy);
    // A type without a name is reported by its number, so the message stays usable even for a
    // value outside the enum.
    const std::vector<std::pair<FaceType, std::string>> missing = {
        {FaceType::Sad, "Face not found: Sad."}, {static_cast<FaceType>(42), "Face not found: 42."}};
    for (const auto& [type, message] : missing) {
        try {
            picker->PickFace(type);
            ADD_FAILURE() << message;
        } catch (const FaceNotFoundError& error) {
            EXPECT_EQ(error.what(), message);
        }
        EXPECT_EQ(face->SharedMeshName(), "Face_Blue_Happy");
    }
    // An empty list is accepted and replaces the old one, so the same pick that succeeded above
    // now raises.
    picker->SetFaces({});
    EXPECT_FALSE(picker->HasFace(FaceType::Happy));
    EXPECT_THROW(picker->PickFace(FaceType::Happy), FaceNotFoundError);
}

TEST_F(FacePickerTest, SetFacesWithABadNameKeepsTheOldFaces) {
    picker->SetFaces({"Face_Blue_Happy", "Face_Blue_Sad"});
    // The good name stands before the bad one on purpose. A list that was cleared or filled while
    // the names were still being read would end up with Angry in it; the checks below show that
    // the names are all read before the old list is replaced.
    EXPECT_THROW(picker->SetFaces({"Face_Blue_Angry", "Face_Blue_Grin"}), ParseError);
    ASSERT_EQ(picker->Faces().size(), 2u);
    EXPECT_EQ(picker->Faces()[0].Mesh, "Face_Blue_Happy");
    EXPECT_FALSE(picker->HasFace(FaceType::Angry));
}

TEST_F(FacePickerTest, ActiveFaceReadsTheShownMeshEvenOutsideTheList) {
    picker->SetFaces({"Face_Blue_Happy"});
    // The mesh is changed behind the picker's back. ActiveFace works the type out from the
    // renderer's current mesh name, so it follows the change, and a name with too few pieces
    // raises the same error as in the name rule.
    face->SetSharedMesh("Face_Other_Madness");
    EXPECT_EQ(picker->ActiveFace(), FaceType::Madness);
    face->SetSharedMesh("Blob");
    EXPECT_THROW(picker->ActiveFace(), std::out_of_range);
}

TEST(FacePickerSearchTest, OnlyDirectChildrenAreSearched) {
    TestWorld world;
    SceneObject& head = world.ActiveScene().CreateObject("Head");
    SceneObject& hat = world.ActiveScene().CreateObject("Hat", &head);
    world.ActiveScene().CreateObject("FaceDeep", &hat).AddBehaviour<DeformableMeshRenderer>();
    auto* picker = head.AddBehaviour<FacePicker>();
    LogCapture log;
    world.Frames(1);
    // The first frame has no caller to raise to: its search logs the error once.
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(picker->FaceRenderer(), nullptr);
    EXPECT_THROW(picker->ValidateFields(), NoMatchingElementError);
    // The list is empty as well, so the pick fails on the missing face before the absent renderer
    // matters.
    EXPECT_THROW(picker->PickFace(FaceType::Happy), FaceNotFoundError);

    // A face child without a renderer is found, and leaves the renderer empty.
    world.ActiveScene().CreateObject("Face", &head);
    // Each call searches again, so a child added after the first frame is found and nothing is
    // raised this time.
    picker->ValidateFields();
    EXPECT_EQ(picker->FaceRenderer(), nullptr);
}

TEST(FacePickerDataTest, FaceListsLoadByTheFaceNameRule) {
    TestWorld world;
    LoadErrors errors;
    const Json good = Json::parse(R"([{"name": "Head", "components": [
        {"type": "FacePicker", "_faceMeshes": ["Face_Blue_Happy", "Face_Blue_angry"]}]}])");
    const auto loaded = world.engine.Assets().LoadPrototypes(good, "good.json", "", errors);
    ASSERT_TRUE(errors.Empty()) << errors.Describe();
    const auto* picker = loaded[0]->GetBehaviour<FacePicker>();
    ASSERT_EQ(picker->Faces().size(), 2u);
    EXPECT_EQ(picker->Faces()[1].Type, FaceType::Angry);

    const Json bad = Json::parse(R"([{"name": "Head", "components": [
        {"type": "FacePicker", "_faceMeshes": ["Face_Blue_Happy", "Face_Blue_Grin"]}]}])");
    // Unlike SetFaces, loading does not throw on a bad name but records it in errors. The path
    // checked below ends in the zero-based index, so 1 points at the second entry,
    // "Face_Blue_Grin". The same errors object can be reused because it was shown to be empty
    // above.
    world.engine.Assets().LoadPrototypes(bad, "bad.json", "", errors);
    EXPECT_NE(errors.Describe().find("_faceMeshes/1"), std::string::npos) << errors.Describe();
}

}  // namespace
}  // namespace tw
