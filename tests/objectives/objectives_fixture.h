/*
 * Gives each objectives test a clean, isolated world. SetUp moves the data folder to a temporary
 * one, resets the shared objective state and installs context callbacks that read and write the
 * fixture's own members; TearDown undoes this so that nothing leaks into the next test. Tests
 * change the player, environment or time directly and look at the collected events and popups
 * afterwards. Helpers build objectives with one condition and write catalogue files into the
 * temporary folder.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/random.h"
#include "engine/resources.h"
#include "objectives/calendar_time.h"
#include "objectives/objective_level_manager.h"
#include "objectives/objectives_context.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "objectives/objectives_profile_link.h"
#include "objectives/player_objectives.h"
#include "profile/player_stats.h"
#include "profile/profile_hooks.h"
#include "profile/save_load.h"

// Registers the objectives' profile link for one test.
struct ObjectivesLinkGuard {
  ObjectivesLinkGuard() { ObjectivesProfileLink::Install(); }
  // Runs also when a failed ASSERT returns early from the test, so the link never outlives its
  // scope.
  ~ObjectivesLinkGuard() { ProfileHooks::objectives = nullptr; }
};

// A player, an empty set of catalogues, a private data folder and a clock the test sets.
class ObjectivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side apart, and the test name separates
    // tests within one process.
    folder_ = std::filesystem::temp_directory_path() /
              ("ambertrail_objectives_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "res" / "QIXGameData");
    // The old path has to be read before it is replaced, because TearDown restores it.
    previousFolder_ = engine::DataFolder::Path();
    engine::DataFolder::SetPath(folder_);
    previousRoots_ = engine::Resources::Shared().Roots();

    ObjectivesContext::Reset();
    ObjectivesManager::ClearForTests();
    ObjectivesDataUpdater::ResetForTests();
    ObjectiveLevelManager::objectiveLevelsList().clear();
    ProfileHooks::ResetForTests();
    // A fixed seed makes random choices repeat from run to run.
    engine::GameRandom::Shared().Seed(7);

    auto& context = ObjectivesContext::Shared();
    // The callbacks capture this and look at the members when called, so a plain assignment to
    // environment takes effect at the next addition.
    context.player = [this] { return &player; };
    context.currentEnvironmentId = [this] { return environment; };
    context.environmentSetCount = [] { return 4; };
    context.saveProfile = [this] { ++saves; };
    context.sendOneShotEvent = [this](int id, ObjectiveNotice notice) { events.emplace_back(id, notice); };
    context.showPopup = [this](std::string_view, std::string_view text) { popups.emplace_back(text); };
    SetNow(CalendarTime::FromCivil(2025, 6, 10, 15, 30).value());
  }

  void TearDown() override {
    // The clock sources and context callbacks point into this fixture and must be dropped before
    // it is destroyed.
    ObjectiveClock::SetSources({}, {});
    ObjectivesContext::Reset();
    ObjectivesManager::ClearForTests();
    ObjectivesDataUpdater::ResetForTests();
    ObjectiveLevelManager::objectiveLevelsList().clear();
    ProfileHooks::ResetForTests();
    engine::Resources::Shared().SetRoots(previousRoots_);
    engine::DataFolder::SetPath(previousFolder_);
    // The folder is deleted last, once the data folder and resource roots no longer refer to it.
    std::filesystem::remove_all(folder_);
  }

  void SetNow(CalendarTime now) {
    now_ = now;
    // Both sources return now_ at the time of the call, so they always agree.
    ObjectiveClock::SetSources([this] { return now_; }, [this] { return now_; });
  }

  // The objective is not added to any catalogue or slot; a test does that itself.
  static ObjectiveRef Make(int id, ObjectiveType type, int target, ObjectiveTimeType time = ObjectiveTimeType::PerRun,
                           ObjectiveCategory category = ObjectiveCategory::Distance, int difficulty = 1) {
    auto o = std::make_shared<ObjectiveProtoData>(id);
    o->_title = "Obj_" + std::to_string(id);
    o->_category = category;
    o->_difficulty = static_cast<ObjectiveDifficulty>(difficulty);
    ConditionProtoData c;
    c._type = type;
    c._timeType = time;
    c._statValue = target;
    o->_conditionList.push_back(c);
    return o;
  }

  // Needs at least one condition, since front() on an empty list is undefined.
  static int Progress(const ObjectiveRef& o) { return o->_conditionList.front()._earnedStatValue; }

  // Writes a signed catalogue resource into the test's resource folder and serves only it.
  void WriteResource(const std::string& name, const ObjectiveList& list) {
    // Starting from an array makes an empty list come out as an empty array.
    engine::Json data = engine::Json::array();
    for (const auto& o : list) data.push_back(o->ToDict());
    WriteText(folder_ / "res" / "QIXGameData" / (name + ".json"), engine::WriteJson(SaveLoad::Save(data)));
    engine::Resources::Shared().SetRoots({folder_ / "res"});
  }

  static void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT leaves only this helper, so the calling test continues after a failure.
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

  PlayerStats player{1};
  int environment = 1;
  int saves = 0;
  std::vector<std::pair<int, ObjectiveNotice>> events;
  // Holds only the second text passed to showPopup, in call order.
  std::vector<std::string> popups;
  std::filesystem::path folder_;

 private:
  CalendarTime now_;
  std::filesystem::path previousFolder_;
  std::vector<std::filesystem::path> previousRoots_;
};
