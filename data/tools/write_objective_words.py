#!/usr/bin/env python3
"""Writes the English titles and descriptions of every objective into the "# Objectives"
block of data/localisation/English.txt, from what each objective asks (its first condition's
statistic, time rule, target and environment). Run it after make_objective_data.py changed
the catalogues; the block runs from its heading to the first blank line and the rest of the
file is kept as it is.

    python3 data/tools/write_objective_words.py
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
D = os.path.join(HERE, "..", "QIXGameData") + os.sep
ENGLISH = os.path.join(HERE, "..", "localisation", "English.txt")
HEADING = "# Objectives"
ROMAN=['','I','II','III','IV','V','VI','VII']
ENV={1:'Fernholm',2:'the Dark Forest',3:'Ambertrail',4:'Corvale'}
def n(v): return '{:,}'.format(v)
def times(v, one, many): return one if v==1 else many.format(n(v))
# What an objective asks before it is earned, and what it says once earned.
def texts(stat, tt, v, env):
    per = ' in one run' if tt=='PerRun' else (' in total' if tt=='OverTime' else ' over all your runs')
    where = ' in %s' % ENV[env] if env in ENV else ''
    T = {
     'CollectCoins': ('Collect %s coins%s'%(n(v),per), 'Collected %s coins%s'%(n(v),per)),
     'DistanceWithoutCoins': ('Run %s m%s without picking up a coin'%(n(v),per), 'Ran %s m%s without picking up a coin'%(n(v),per)),
     'Distance': ('Run %s m%s%s'%(n(v),per,where), 'Ran %s m%s%s'%(n(v),per,where)),
     'DistanceWithoutStumble': ('Run %s m%s without stumbling'%(n(v),per), 'Ran %s m%s without stumbling'%(n(v),per)),
     'Score': ('Score %s points%s'%(n(v),per), 'Scored %s points%s'%(n(v),per)),
     'CollectPowerups': ('Pick up %s powerups%s'%(n(v),per), 'Picked up %s powerups%s'%(n(v),per)),
     'CollectSpecialCurrency': ('Collect %s gems%s'%(n(v),per), 'Collected %s gems%s'%(n(v),per)),
     'PickupCollectedMagicMagnet': ('Pick up %s magnets%s'%(n(v),per), 'Picked up %s magnets%s'%(n(v),per)),
     'JumpOverPassed': ('Jump over %s obstacles%s'%(n(v),per), 'Jumped over %s obstacles%s'%(n(v),per)),
     'SlideUnderPassed': ('Slide under %s obstacles%s'%(n(v),per), 'Slid under %s obstacles%s'%(n(v),per)),
     'PassAnObstacle': ('Get past %s obstacles%s'%(n(v),per), 'Got past %s obstacles%s'%(n(v),per)),
     'UseAbility': ('Use your power %s%s'%(times(v,'once','{} times'),per), 'Used your power %s%s'%(times(v,'once','{} times'),per)),
     'CoinMeterFills': ('Fill the coin meter %s%s'%(times(v,'once','{} times'),per), 'Filled the coin meter %s%s'%(times(v,'once','{} times'),per)),
     'UseConsumable': ('Use %s%s'%(times(v,'a consumable','{} consumables'),per), 'Used %s%s'%(times(v,'a consumable','{} consumables'),per)),
     'EnvironmentSwitch': ('Travel to %s%s'%(times(v,'a new world','{} new worlds'),per), 'Travelled to %s%s'%(times(v,'a new world','{} new worlds'),per)),
     'Resurrects': ('Be saved %s%s'%(times(v,'once','{} times'),per), 'Were saved %s%s'%(times(v,'once','{} times'),per)),
     'UseConsumableHeadStart': ('Use %s head starts%s'%(n(v),per), 'Used %s head starts%s'%(n(v),per)),
     'UseConsumableMegaHeadStart': ('Use %s mega head starts%s'%(n(v),per), 'Used %s mega head starts%s'%(n(v),per)),
     'PaidDestinyCard': ('Buy %s destiny cards%s'%(n(v),per), 'Bought %s destiny cards%s'%(n(v),per)),
     'FastTraveled': ('Fast travel %s times%s'%(n(v),per), 'Fast travelled %s times%s'%(n(v),per)),
     'UnlockArtifacts': ('Unlock %s artifacts'%n(v), 'Unlocked %s artifacts'%n(v)),
     'EnvironmentsVisitedAllTime': ('Visit %s different worlds'%n(v), 'Visited %s different worlds'%n(v)),
     'Activity1': ('Run 1,500 m in each of %s worlds today'%n(v), 'Ran 1,500 m in each of %s worlds today'%n(v)),
     'Activity2': ('Jump over 15 obstacles in each of %s worlds today'%n(v), 'Jumped over 15 obstacles in each of %s worlds today'%n(v)),
     'Activity3': ('Finish %s runs of at least 1,500 m today'%n(v), 'Finished %s runs of at least 1,500 m today'%n(v)),
     'Activity4': ('Beat your best distance with a run of at least 1,000 m', 'Beat your best distance'),
    }
    return T[stat]
NAMES = {
 'Coin': ['Coin Grabber','Coin Hoarder','Empty Pockets'],
 'Distance': ['Long Run','Marathon','Sure Footed'],
 'Score': ['High Scorer','Score Keeper','Score Chaser'],
 'Collection': ['Power Seeker','Gem Finder','Magnetic'],
 'Obstacles': ['Hurdler','Limbo','Obstacle Course'],
 'Skill': ['Power Player','Meter Maker','Well Equipped'],
}
LEGEND = ['Coin Baron','Coin Emperor','Globetrotter','Endless Runner','Score Legend','Score Myth','Powerhouse',
 'Gem Hoard','Second Wind','Meter Master','Quick Starter','Flying Start','Card Sharp','Frequent Traveller',
 'Collector','World Walker']
ACT = {'Activity_run':'Daily Distance','Activity_jump':'Daily Jumps','Activity_runs':'Daily Runner','Activity_record':'Personal Best'}
out=[]
def title(name):
    parts=name.split('_')
    if parts[0] in NAMES and len(parts)==3:
        return '%s %s' % (NAMES[parts[0]][int(parts[2])-1], ROMAN[int(parts[1])])
    if name.startswith('Discovery_env'):
        return 'Explorer of %s' % ENV[int(name[-1])].replace('the ','')
    if name.startswith('Discovery_') and name.endswith('_visit'):
        return 'Traveller %s' % ROMAN[int(parts[1])]
    if name.startswith('Legendary_feat_run'): return 'Unstoppable'
    if name.startswith('Legendary_feat_jumps'): return 'Spring Heels'
    if name.startswith('Legendary_'): return LEGEND[int(parts[1])-1]
    return ACT[name]
for f in ['Objectives','ObjectivesLegendary','ObjectivesActivity']:
    for o in json.load(open(D+f+'.json'))['data']:
        c=o['conditions'][0]
        pre,done=texts(c['T'],c['TT'],c['SV'],o['EnvironmentID'])
        out.append('%s = %s' % (o['Title'], title(o['InternalTitle'])))
        out.append('%s = %s' % (o['DescriptionPre'], pre))
        out.append('%s = %s' % (o['Description'], done))


def main():
    with open(ENGLISH, encoding="utf-8") as f:
        lines = f.read().split("\n")
    start = lines.index(HEADING) + 1
    end = start
    while end < len(lines) and lines[end].strip():
        end += 1
    lines[start:end] = out
    with open(ENGLISH, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
