#!/usr/bin/env python3
"""Writes the built-in objective catalogues, the daily activity definitions, the rank level
table and the list of their localisation keys.

The three catalogues are signed envelopes {"hash", "data"}: the hash is the MD5 of the
compact JSON text of "data" followed by the game's envelope salt (the "save-salt" setting).
Run again with --salt when that setting changes, or the catalogues will fail their check.

    python3 data/tools/make_objective_data.py [--salt TEXT]
"""
import argparse
import hashlib
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
GAME_DATA = os.path.join(HERE, "..", "QIXGameData")
LOCALISATION = os.path.join(HERE, "..", "localisation")
NO_DATE = "01/01/0001 00:00:00"

keys = []


def key(text):
    keys.append(text)
    return text


def condition(stat, target, time="PerRun", filt="None"):
    return {"T": stat, "TT": time, "FT": filt, "SV": target, "EarnedSv": 0, "ActiRewardedCount": 0,
            "ActiEarnedStatForEnvs": {}}


def objective(pid, name, category, difficulty, cond, points, reward=("Coins", 0), env=-1, hidden=False):
    return {
        "Title": key("Obj_%s_Title" % name),
        "InternalTitle": name,
        "IconNamePre": "icon_obj_pre",
        "IconName": "icon_obj_earned",
        "DescriptionPre": key("Obj_%s_DescPre" % name),
        "Description": key("Obj_%s_Desc" % name),
        "Points": points,
        "Hidden": hidden,
        "CanEarnMoreThanOnce": False,
        "EnvironmentID": env,
        "conditions": [cond],
        "Category": category,
        "Difficulty": "Difficulty%d" % difficulty,
        "rewardType": reward[0],
        "rewardValue": reward[1],
        "guildChallenge": False,
        "endDate": NO_DATE,
        "startDate": NO_DATE,
        "PID": pid,
    }


# Per category: variants of (statistic, time rule, filter, target at difficulty 1, growth per step).
REGULAR = {
    "Coin": [("CollectCoins", "PerRun", "None", 150, 1.6), ("CollectCoins", "OverTime", "None", 600, 1.7),
             ("DistanceWithoutCoins", "PerRun", "None", 150, 1.4)],
    "Distance": [("Distance", "PerRun", "None", 500, 1.5), ("Distance", "OverTime", "None", 2500, 1.6),
                 ("DistanceWithoutStumble", "PerRun", "None", 300, 1.5)],
    "Score": [("Score", "PerRun", "None", 10000, 1.7), ("Score", "OverTime", "None", 50000, 1.8),
              ("Score", "PerRun", "None", 20000, 1.65)],
    "Collection": [("CollectPowerups", "PerRun", "None", 2, 1.4), ("CollectSpecialCurrency", "OverTime", "None", 2, 1.5),
                   ("PickupCollectedMagicMagnet", "OverTime", "None", 2, 1.5)],
    "Obstacles": [("JumpOverPassed", "PerRun", "None", 10, 1.5), ("SlideUnderPassed", "PerRun", "None", 10, 1.5),
                  ("PassAnObstacle", "OverTime", "None", 50, 1.6)],
    "Skill": [("UseAbility", "PerRun", "None", 1, 1.4), ("CoinMeterFills", "OverTime", "None", 2, 1.5),
              ("UseConsumable", "OverTime", "None", 1, 1.5)],
}


def regular_objectives():
    out = []
    pid = 1
    for category, variants in REGULAR.items():
        for difficulty in range(1, 8):
            for n, (stat, time, filt, base, growth) in enumerate(variants):
                target = int(round(base * growth ** (difficulty - 1)))
                name = "%s_%d_%d" % (category, difficulty, n + 1)
                out.append(objective(pid, name, category, difficulty, condition(stat, target, time, filt),
                                     10 * difficulty))
                pid += 1
    # Objectives tied to one environment set.
    for env, difficulty in ((1, 2), (2, 3), (3, 4), (4, 5)):
        name = "Discovery_env%d" % env
        out.append(objective(pid, name, "Discovery", difficulty, condition("Distance", 400 * difficulty), 10 * difficulty,
                             env=env))
        pid += 1
    for difficulty in range(1, 8):
        name = "Discovery_%d_visit" % difficulty
        out.append(objective(pid, name, "Discovery", difficulty,
                             condition("EnvironmentSwitch", min(1 + difficulty // 2, 4)), 10 * difficulty))
        pid += 1
    return out


LEGENDARY = [
    ("CollectCoins", 10000, ("Coins", 1000)), ("CollectCoins", 100000, ("Multipliers", 1)),
    ("Distance", 50000, ("Coins", 1500)), ("Distance", 500000, ("Multipliers", 2)),
    ("Score", 1000000, ("Gems", 5)), ("Score", 10000000, ("Multipliers", 1)),
    ("CollectPowerups", 250, ("Coins", 1000)), ("CollectSpecialCurrency", 100, ("Gems", 10)),
    ("Resurrects", 25, ("Gems", 3)), ("CoinMeterFills", 100, ("Coins", 2000)),
    ("UseConsumableHeadStart", 20, ("Coins", 1000)), ("UseConsumableMegaHeadStart", 10, ("Gems", 3)),
    ("PaidDestinyCard", 10, ("Gems", 2)), ("FastTraveled", 10, ("Coins", 1000)),
    ("UnlockArtifacts", 5, ("Multipliers", 1)), ("EnvironmentsVisitedAllTime", 4, ("Gems", 5)),
]


def legendary_objectives():
    out = []
    for n, (stat, target, reward) in enumerate(LEGENDARY):
        name = "Legendary_%d" % (n + 1)
        out.append(objective(501 + n, name, "Lifetime", 7, condition(stat, target, "LifeTime"), 50, reward))
    # Two one-run feats, tested continuously during the run.
    out.append(objective(520, "Legendary_feat_run", "Distance", 7, condition("Distance", 10000), 50, ("Gems", 3)))
    out.append(objective(521, "Legendary_feat_jumps", "Obstacles", 7, condition("JumpOverPassed", 150), 50,
                         ("Coins", 2500)))
    return out


def activity_objectives():
    rows = [
        (1003, "Activity_run", condition("Activity1", 2, "OverTime"), ("Coins", 500)),
        (1004, "Activity_jump", condition("Activity2", 2, "OverTime"), ("Gems", 1)),
        (1005, "Activity_runs", condition("Activity3", 3, "OverTime"), ("MegaHeadStartConsumables", 1)),
        (1006, "Activity_record", condition("Activity4", 1, "OverTime"), ("Coins", 500)),
    ]
    out = []
    for pid, name, cond, reward in rows:
        item = objective(pid, name, "Distance", 1, cond, 0, reward)
        item["CanEarnMoreThanOnce"] = True
        out.append(item)
    return out


LEVEL_REWARDS = [("Coins", 250), ("Gems", 1), ("HeadStartConsumables", 1), ("Multipliers", 1),
                 ("Coins", 500), ("NoStumbleConsumables", 1), ("ThirdEyeConsumables", 1), ("Multipliers", 1),
                 ("ExtraMultiplierConsumables", 1), ("Gems", 2), ("MegaHeadStartConsumables", 1), ("Multipliers", 1)]
ICONS = {"Coins": "icon_reward_coins", "Gems": "icon_reward_gems", "Multipliers": "icon_reward_multiplier",
         "HeadStartConsumables": "icon_reward_headstart", "ExtraMultiplierConsumables": "icon_reward_extra_multiplier",
         "NoStumbleConsumables": "icon_reward_nostumble", "ThirdEyeConsumables": "icon_reward_thirdeye",
         "MegaHeadStartConsumables": "icon_reward_mega_headstart"}


def levels(count):
    out = []
    for level in range(count):
        counts = [0] * 8
        if level > 0:
            # Three objectives a level, creeping up one difficulty every six levels.
            low = min(7, 1 + (level - 1) // 6)
            high = min(7, low + 1)
            counts[low] += 2
            counts[high] += 1
        kind, value = LEVEL_REWARDS[(level - 1) % len(LEVEL_REWARDS)] if level > 0 else ("Coins", 0)
        if kind in ("Coins", "Gems"):
            value *= 1 + level // 10
        row = {"ObjectivesRequired": "3"}
        for d in range(1, 8):
            row["Difficulty%d" % d] = str(counts[d])
        row.update({"ID": str(level), "RewardType": kind, "RewardValue": str(value), "Icon": ICONS[kind]})
        out.append(row)
    return out


def compact(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


def write_signed(name, data, salt):
    digest = hashlib.md5((compact(data) + salt).encode("utf-8")).hexdigest()
    write(name, {"hash": digest, "data": data})


def write(name, value):
    with open(os.path.join(GAME_DATA, name + ".json"), "w", encoding="utf-8") as f:
        f.write(json.dumps(value, indent=1, ensure_ascii=False))
        f.write("\n")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--salt", default="", help="the envelope salt in force (the save-salt setting)")
    args = parser.parse_args()
    regular = regular_objectives()
    write_signed("Objectives", regular, args.salt)
    write_signed("ObjectivesLegendary", legendary_objectives(), args.salt)
    write_signed("ObjectivesActivity", activity_objectives(), args.salt)
    ranks = len(regular) // 3 + 1
    write("ObjectiveLevels", {"data": levels(ranks + 10)})
    popups = ["Msg_ActivityChallCompleted", "Msg_LegendaryCompleted", "Msg_WeeklyChallCompleted", "Msg_TeamComplete"]
    with open(os.path.join(LOCALISATION, "objective_keys.txt"), "w", encoding="utf-8") as f:
        f.write("# Localisation keys of the objective catalogues and the objective popups, one a line.\n")
        for k in keys + popups:
            f.write(k + "\n")


if __name__ == "__main__":
    main()
