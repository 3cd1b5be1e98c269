/*
 * Checks the engine's scene-side behaviour without a window: transform hierarchies, object lookup,
 * materials and shader globals, camera projection, animation, audio bookkeeping and log time
 * stamps. Each test builds a small scene, then moves time with Frames or directly with Advance,
 * and compares the result with values worked out by hand. Render settings, shader globals and the
 * log writer are shared beyond a single object, so tests that touch them also check or restore
 * them.
 */
#include <gtest/gtest.h>

#include "engine/animation.h"
#include "engine/audio_source.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "engine/render_state.h"
#include "engine_fixture.h"
#include "support/log_capture.h"

namespace engine {
namespace {

// Compares component by component with an absolute tolerance, so large coordinates or long chains
// of float operations may need a wider one.
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
  GameObject& piece = S().CreateObject("piece");
  piece.transform().SetPosition({10, 0, 0});
  piece.transform().SetEulerAngles({0, 90, 0});
  piece.transform().SetLocalScale(Vector3(2.0f));
  GameObject& coin = S().CreateObject("coin", &piece);
  // Worked through: local (0, 1, 1) is scaled by 2 to (0, 2, 2), the 90 degree yaw turns +z into
  // +x to give (2, 2, 0), and the parent's position adds 10 on x, which makes (12, 2, 0).
  coin.transform().SetLocalPosition({0, 1, 1});
  ExpectNear(coin.transform().position(), {12, 2, 0});
  ExpectNear(coin.transform().forward(), kRight);
  // The same yaw that takes forward to +x takes right to -z.
  ExpectNear(coin.transform().right(), -kForward);
  ExpectNear(piece.transform().TransformPoint({0, 0, 1}), {12, 0, 0});
  ExpectNear(piece.transform().InverseTransformPoint({12, 2, 0}), {0, 1, 1});
  ExpectNear(piece.transform().TransformDirection(kForward), kRight);
  // Moving the parent moves the cached child.
  piece.transform().SetPosition({0, 0, 0});
  ExpectNear(coin.transform().position(), {2, 2, 0});
  // Re-parenting keeps the world pose unless asked otherwise.
  coin.SetParent(nullptr);
  ExpectNear(coin.transform().position(), {2, 2, 0});
  // With no parent left to supply the factor of 2, the coin's own scale has to take it over to
  // keep the world pose.
  ExpectNear(coin.transform().lossyScale(), Vector3(2.0f));
  // With false the local values stay as they are, so the numbers (2, 2, 0) are now read relative
  // to the piece and the coin moves in the world.
  coin.transform().SetParent(&piece.transform(), false);
  ExpectNear(coin.transform().localPosition(), {2, 2, 0});
  // The coin is a child again, which leaves the piece as the only root.
  EXPECT_EQ(S().roots().size(), 1u);
}

TEST_F(TransformTest, FindsByNameTagAndPathIncludingInactiveOnRequest) {
  GameObject& root = S().CreateObject("root");
  GameObject& a = S().CreateObject("a", &root);
  GameObject& b = S().CreateObject("b", &a);
  b.SetTag("Coin");
  GameObject& c = S().CreateObject("c", &root);
  c.SetTag("Coin");
  c.SetActive(false);
  EXPECT_EQ(root.FindChild("a/b"), &b);
  EXPECT_EQ(root.FindChild("c"), &c);  // inactive children are still found by path
  EXPECT_EQ(root.transform().FindDeep("b"), &b.transform());
  // "c" carries the same tag but is inactive, so scene-wide searches by tag and by name pass over
  // it, unlike the path lookup above.
  EXPECT_EQ(S().FindGameObjectsWithTag("Coin"), std::vector<GameObject*>{&b});
  EXPECT_EQ(S().Find("c"), nullptr);
  EXPECT_EQ(b.transform().root().gameObject().name(), "root");
}

class RenderTest : public EngineTest {};

TEST_F(RenderTest, MeshCountsShaderGlobalsAndMaterials) {
  // Each entry gives vertices, then triangles. A box has 6 faces with 4 corners of their own,
  // making 24 vertices, and 2 triangles per face, making 12. The unknown shape "blob" counts as
  // empty.
  const std::pair<const char*, std::pair<int, int>> shapes[] = {
      {"box", {24, 12}}, {"ramp", {18, 8}}, {"plane", {4, 2}}, {"cylinder", {68, 64}}, {"blob", {0, 0}}};
  for (const auto& [shape, counts] : shapes) {
    MeshShape mesh;
    mesh.shape = shape;
    EXPECT_EQ(mesh.VertexCount(), counts.first) << shape;
    EXPECT_EQ(mesh.TriangleCount(), counts.second) << shape;
  }
  // The second argument is the fallback returned while the global is not set; after Reset the same
  // call must give the fallback again.
  EXPECT_EQ(Shader::GetGlobalFloat("_AMultiplier", 1.0f), 1.0f);
  Shader::SetGlobalFloat("_AMultiplier", 0.25f);
  EXPECT_EQ(Shader::GetGlobalFloat("_AMultiplier"), 0.25f);
  GameObject& tree = S().CreateObject("tree");
  auto& renderer = tree.AddComponent<MeshRenderer>();
  renderer.material = "darkforest_tree";
  // The shared material belongs to the name, not to this renderer, so the change is visible
  // through the render state's own lookup below.
  renderer.sharedMaterial().SetFloat("_Alpha", 0.5f);
  EXPECT_EQ(E().render().GetMaterial("darkforest_tree").GetFloat("_Alpha"), 0.5f);
  EXPECT_TRUE(renderer.isVisible());
  tree.SetActive(false);
  EXPECT_FALSE(renderer.isVisible());
  RenderSettings::Current().fog = true;
  E().Reset();
  EXPECT_FALSE(RenderSettings::Current().fog);
  EXPECT_EQ(Shader::GetGlobalFloat("_AMultiplier", 1.0f), 1.0f);
}

TEST_F(RenderTest, CameraProjectsWhatItSees) {
  GameObject& object = S().CreateObject("cam");
  object.SetTag("MainCamera");
  auto& camera = object.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), &camera);
  // Viewport x and y run from 0 to 1 with the middle at 0.5, and z keeps the distance ahead of the
  // camera, here 10.
  const Vector3 centre = camera.WorldToViewportPoint({0, 0, 10});
  ExpectNear(centre, {0.5f, 0.5f, 10});
  EXPECT_TRUE(camera.CanSee({0, 0, 10}));
  EXPECT_FALSE(camera.CanSee({0, 0, -10}));
  EXPECT_GT(camera.WorldToViewportPoint({1, 0, 10}).x, 0.5f);  // +x is to the right
  // The round trip goes through the projection and back, so it gets a wider tolerance than a
  // single transform.
  ExpectNear(camera.ViewportToWorldPoint(camera.WorldToViewportPoint({2, -1, 7})), {2, -1, 7}, 1e-3f);
}

TEST_F(RenderTest, AnimationCrossFadesQueuesAndAdvancesWithTime) {
  auto& anim = S().CreateObject("runner").AddComponent<Animation>();
  anim.AddClip("run", 1.0f, WrapMode::Loop);
  anim.AddClip("jump", 0.5f, WrapMode::Once);
  anim.AddClip("land", 0.2f, WrapMode::Once);
  EXPECT_FALSE(anim.Play("fly"));
  EXPECT_TRUE(anim.Play("run"));
  // Thirty frames of 1/60 s make 0.5 s, half of the one-second clip; the engine's frames advance
  // the animation without a call to Advance.
  Frames(30, 1.0 / 60.0);
  EXPECT_NEAR(anim.NormalizedTime("run"), 0.5f, 1e-3f);
  anim.CrossFade("jump", 0.1f);
  anim.PlayQueued("land");
  EXPECT_EQ(anim.currentClip(), "jump");
  // Half of the 0.1 s fade has passed, so both clips are playing. The next step brings the total
  // to 0.15 s, which ends the fade and stops "run".
  anim.Advance(0.05f);
  EXPECT_TRUE(anim.IsPlaying("run"));  // still fading out
  anim.Advance(0.1f);
  EXPECT_FALSE(anim.IsPlaying("run"));
  // Jump has now been advanced by 0.55 s in total, past its length of 0.5 s; the 0.3 s step after
  // that outlasts the 0.2 s landing.
  anim.Advance(0.4f);  // jump ends, the queued landing starts
  EXPECT_EQ(anim.currentClip(), "land");
  anim.Advance(0.3f);
  EXPECT_FALSE(anim.isPlaying());
}

TEST_F(RenderTest, ClipsPoseTheirNodesBlendWhileFadingAndLeaveTheLastPoseWhenTheyEnd) {
  GameObject& model = S().CreateObject("gate");
  GameObject& bar = S().CreateObject("bar", &model);
  auto& anim = model.AddComponent<Animation>();
  // Turned off before the clips are read, so that no clip runs until the test calls Play.
  anim.playAutomatically = false;
  // Both clips move the child "bar". "rise" goes from y = -2 to 0 while turning from 0 to 90
  // degrees about x in one second; "rest" has a single key that holds y = 4.
  Json fields = {{"clips",
                  {{{"name", "rise"},
                    {"length", 1.0},
                    {"wrap", "once"},
                    {"tracks",
                     {{{"path", "bar"},
                       {"keys",
                        {{{"t", 0.0}, {"position", {0, -2, 0}}, {"euler", {0, 0, 0}}},
                         {{"t", 1.0}, {"position", {0, 0, 0}}, {"euler", {90, 0, 0}}}}}}}}},
                   {{"name", "rest"},
                    {"length", 1.0},
                    {"wrap", "loop"},
                    {"tracks", {{{"path", "bar"}, {"keys", {{{"t", 0.0}, {"position", {0, 4, 0}}}}}}}}}}}};
  anim.ReadFields(fields);
  anim.Play("rise");
  // Halfway between the keys: y is -1 and the turn 45 degrees.
  anim.Advance(0.5f);
  ExpectNear(bar.transform().localPosition(), {0, -1, 0});
  EXPECT_NEAR(bar.transform().localEulerAngles().x, 45.0f, 1e-3f);
  anim.Advance(0.7f);  // past its end: the clip stops in its last pose
  EXPECT_FALSE(anim.isPlaying());
  ExpectNear(bar.transform().localPosition(), {0, 0, 0});
  anim.Play("rise");
  anim.Advance(0.5f);
  anim.CrossFade("rest", 1.0f);
  anim.Advance(0.25f);  // a quarter faded: 3/4 of rise at 0.75 s (-0.5) and 1/4 of rest (4)
  // The weighted sum is 0.75 * -0.5 + 0.25 * 4 = -0.375 + 1 = 0.625.
  ExpectNear(bar.transform().localPosition(), {0, 0.625f, 0}, 1e-3f);
  Json written;
  anim.WriteFields(written);
  Animation& copy = S().CreateObject("copy").AddComponent<Animation>();
  copy.ReadFields(written);
  // Stops the test here if the clip was not restored, because the next lines dereference the
  // state.
  ASSERT_NE(copy.GetState("rise"), nullptr);
  EXPECT_EQ(copy.GetState("rise")->tracks.size(), 1u);
  EXPECT_EQ(copy.GetState("rise")->tracks[0].keys.size(), 2u);
}

TEST_F(RenderTest, AudioSourceRecordsPlaybackFacts) {
  auto& audio = S().CreateObject("music").AddComponent<AudioSource>();
  audio.clip = "jump";
  // The length is set by hand and decides when playback without a loop ends; with loop on, the
  // same ten frames leave the source playing.
  audio.clipLength = 0.1f;
  audio.Play();
  EXPECT_TRUE(audio.isPlaying());
  Frames(10);
  EXPECT_FALSE(audio.isPlaying());  // a short clip ends by itself
  audio.loop = true;
  audio.Play();
  Frames(10);
  EXPECT_TRUE(audio.isPlaying());
  audio.PlayOneShot("coin", 0.5f);
  EXPECT_EQ(audio.lastOneShot(), "coin");
}

TEST_F(RenderTest, LogLinesShowEngineSeconds) {
  // Ninety frames of 1/60 s bring the engine clock to 1.5 s, the time the line must open with.
  Frames(90, 1.0 / 60.0);
  std::string line;
  const auto previous = LogSink::SetWriter([&](LogLevel, std::string_view text) { line = std::string(text); });
  LogSink::Write(LogLevel::Log, "hello");
  // The writer captures the local string by reference, so the previous one has to be back in place
  // before this function returns.
  LogSink::SetWriter(previous);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test; further digits of the time are left open.
  EXPECT_EQ(line.rfind("[1.5", 0), 0u) << line;
}

}  // namespace
}  // namespace engine
