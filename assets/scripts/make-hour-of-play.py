#!/usr/bin/env python3
"""Writes hour-of-play.sim: one hour of a new game at 50 frames a second for spinville-sim.

The player goes through the tutorial, then every minute runs the same round: buy the parcel for
sale, open and upgrade every bought building, watch an advert now and then (bonus, doubling,
free upgrade), enter the hamster room, buy the next wheel, upgrade wheels and buy hamsters, tap
the room for the boost, go back to the city and idle out the minute. A purchase that cannot be
paid yet does nothing, as in the game, so the round needs no knowledge of the balances.

    python3 assets/scripts/make-hour-of-play.py > assets/scripts/hour-of-play.sim
"""

FRAME = 0.02  # seconds: 50 frames a second
HOUR = 3600.0


class Script:
    def __init__(self):
        self.lines = []
        self.time = 0.0

    def say(self, line):
        self.lines.append(line)

    def frames(self, count=1):
        for _ in range(count):
            self.say("frame")
        self.time += count * FRAME

    def wait(self, seconds):
        # wait runs whole frames until the seconds have passed
        count = round(seconds / FRAME)
        if count > 0:
            self.say(f"wait {count * FRAME:.2f}")
            self.time += count * FRAME

    def pad_to(self, until):
        self.wait(until - self.time)


def tutorial(s):
    s.say("# The tutorial: parcel 1, open and upgrade building 1, the hamster room, wheel 1, a tap, back.")
    s.say("launch")
    s.say("tap buy1")
    s.wait(0.2)
    s.say("tap farm1")
    s.frames(5)
    s.say("press upgradeButton")
    s.wait(2.2)
    s.say("press upgradeButton")
    s.frames(5)
    s.say("press xButton")
    s.wait(0.2)
    s.say("tap hamsterBuilding")
    s.wait(1.2)
    s.wait(1.0)
    s.say("tap platform1")
    s.frames(1)
    s.say("press CarkBuy")
    s.frames(5)
    s.say("tap tapSurface")
    s.wait(2.5)
    s.say("press sehirButton")
    s.wait(1.2)


def parcels(s):
    s.say("# the parcel for sale: only its sign answers a tap")
    for n in range(1, 26):
        s.say(f"tap buy{n}")
        s.frames(6)


def buildings(s, free_upgrade):
    s.say("# open or upgrade every bought building, twice each, stepping right through the panel")
    s.say("tap farm1")
    s.frames(2)
    if free_upgrade:
        s.say("press reklamUpgradeButton")
        s.say("ad finish finished")
        s.frames(1)
    for _ in range(25):
        s.say("press upgradeButton")
        s.frames(1)
        s.say("press upgradeButton")
        s.frames(1)
        s.say("press sagOk")
        s.frames(1)
    s.say("press xButton")
    s.frames(6)


def adverts(s, doubling, bonus_result):
    s.say("# the adverts panel")
    s.say("press reklamButtonu")
    s.frames(2)
    s.say("press rewardAdButton")
    s.say(f"ad finish {bonus_result}")
    s.frames(1)
    if doubling:
        s.say("press reklamKatlaButton")
        s.say("ad finish finished")
        s.frames(1)
    s.say("press reklamlarsxButton")
    s.frames(6)


def hamster_room(s, minute):
    s.say("# the hamster room: the next wheel, wheel upgrades, hamsters, taps")
    s.say("tap hamsterBuilding")
    s.wait(1.2)
    for n in range(1, 11):
        s.say(f"tap platform{n}")
        s.frames(1)
        s.say("press CarkBuy")
        s.frames(1)
    # upgrades and hamsters on a few slots each minute, all of them every five minutes
    slots = range(1, 11) if minute % 5 == 0 else [(minute % 10) + 1, ((minute + 3) % 10) + 1]
    for n in slots:
        for t in (1, 2, 3):
            s.say(f"tap cark{t}{n}")
            s.frames(1)
            s.say("press carkGelistir")
            s.frames(1)
        for t in (1, 2, 3):
            s.say(f"tap cark{t}{n}")
            s.frames(1)
            s.say("press hamsterSatinal")
            s.frames(1)
    for _ in range(25):
        s.say("tap tapSurface")
        s.frames(4)
    s.say("press sehirButton")
    s.wait(1.2)


def main():
    s = Script()
    s.say("# One hour of play at 50 frames a second, written by make-hour-of-play.py.")
    s.say("# time build/bin/spinville-sim assets/scripts/hour-of-play.sim")
    tutorial(s)
    for minute in range(60):
        s.say(f"# ---- minute {minute}")
        parcels(s)
        if minute % 5 == 2:
            adverts(s, doubling=minute % 20 == 2, bonus_result="skipped" if minute % 10 == 7 else "finished")
        buildings(s, free_upgrade=minute % 7 == 3)
        hamster_room(s, minute)
        if minute == 30:
            s.say("# a short break: the app goes to the background and comes back")
            s.say("pause")
            s.say("clock +120")
            s.say("resume")
        s.pad_to(60.0 * (minute + 1))
    assert abs(s.time - HOUR) < 1e-6, s.time
    s.say("# where the hour got to")
    for name in ("Ogretici", "Parsel", "Carksatildi", "HamsterSayisi", "Hamsterlimit", "Coins",
                 "Power", "Coinartis", "Powerartis", "Katlandimi"):
        s.say(f"get {name}")
    print("\n".join(s.lines))


if __name__ == "__main__":
    main()
