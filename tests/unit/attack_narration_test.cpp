/*
 * Tests NarrateAttack word for word by scripting every random draw it makes. The fixture starts a
 * Coward duel. ScriptHit and ScriptMiss queue each draw with its range in the order the narration
 * must ask for it, and Narrate checks that every queued draw was used. A few cases compare whole
 * sentences. The table tests then look for one phrase at a time: dodges, instead verbs, damage
 * phrases by place and weapon, and bullet endings. The last tests check that a lodged bullet is
 * not carried into the next narration, and that only one ending plays a sound, without moving the
 * loop's clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/duel/NarrateAttack.h"
#include "rules/AttackNarration.h"
#include "support/GameFixture.h"

namespace gv::test {
namespace {

// Named booleans for NarrateAttack's attacker and weapon arguments, so each call reads as which
// side attacks with what.
constexpr bool kPlayerAttacks = true;
constexpr bool kComputerAttacks = false;
constexpr bool kGun = true;
constexpr bool kWhip = false;

// The draws of one narration, in the order the game must ask for them.
struct MissDraws {
  // The fields are in draw order: landing place, dodge, miss verb, damage phrase, then the verb
  // for what was hit instead.
  int landing;
  int dodge;
  int missVerb;  // 9 or 10
  int result;
  int insteadVerb;  // 0 to 8
};

class NarrationTest : public GameFixture {
 protected:
  NarrationTest() { StartDuel(Difficulty::Coward); }  // the computer is "abba"

  // A hit still makes the landing, dodge, verb and damage-phrase draws, with the landing fixed at
  // 3; the ending is queued only when given, which these tests do for gun attacks.
  void ScriptHit(int dodge, int hitVerb, int result, std::optional<int> ending = std::nullopt) {
    random.Expect(0, 5, 3);  // the landing place is drawn even when nothing misses
    random.Expect(0, 5, dodge);
    random.Expect(0, 1, hitVerb);
    random.Expect(0, 5, result);
    if (ending) random.Expect(0, 5, *ending);
  }
  void ScriptMiss(const MissDraws& d, std::optional<int> ending = std::nullopt) {
    random.Expect(0, 5, d.landing);
    random.Expect(0, 5, d.dodge);
    // The whole-sentence tests show that 9 gives "narrowly missed" and 10 gives "completely
    // missed".
    random.Expect(9, 10, d.missVerb);
    random.Expect(0, 5, d.result);
    random.Expect(0, 8, d.insteadVerb);
    if (ending) random.Expect(0, 5, *ending);
  }

  // Leftover draws fail the test here, so each script must match exactly what this one narration
  // uses.
  std::string Narrate(bool attackerIsPlayer, bool weaponIsGun, int damage) {
    std::string text = NarrateAttack(session, attackerIsPlayer, weaponIsGun, damage);
    EXPECT_EQ(random.Remaining(), 0u) << "scripted draws left over";
    return text;
  }
};

TEST_F(NarrationTest, ComputerGunHitReadsWordForWord) {
  // The computer hits the player with a gun, so the damage comes from the body table, phrase 2,
  // and ending 1 puts the bullet by the opponent.
  ScriptHit(0, 0, 2, 1);
  EXPECT_EQ(
      Narrate(kComputerAttacks, kGun, 7),
      "abba attacks You. The bullet struck the opponent which, as a result, has split open the head.The "
      "bullet is on the floor by the opponent");
}

TEST_F(NarrationTest, PlayerWhipMissReadsWordForWordWithTwoSpacesBeforeTheDodge) {
  // Landing 4 is the wall and instead verb 2 is "lashed" for a whip; a whip draws no ending.
  ScriptMiss({4, 0, 9, 2, 2});
  EXPECT_EQ(
      Narrate(kPlayerAttacks, kWhip, 0),
      "You try to attack abba. The whip misses abba. That was very clumsy! abba  jumps aside. The whip "
      "narrowly missed the opponent, but instead lashed the wall which, as a result, the wall is marked.");
}

TEST_F(NarrationTest, PlayerGunHitLandsOnTheComputersHardware) {
  // The player's gun hit uses the computer-hardware table, where phrase 1 lodges the bullet in the
  // hard drive and ending 0 leaves it stuck in the opponent.
  ScriptHit(5, 1, 1, 0);
  EXPECT_EQ(Narrate(kPlayerAttacks, kGun, 15),
            "You attack abba. The bullet hit the opponent which, as a result, has lodged itself in the hard "
            "drive.The bullet is stuck in the opponent");
}

TEST_F(NarrationTest, PlayerWhipHitEndsWithTheDamageAndNoBullet) {
  // Phrase 3 of the whip's hardware table begins with a capital, which the expected text keeps.
  ScriptHit(2, 0, 3);
  EXPECT_EQ(
      Narrate(kPlayerAttacks, kWhip, 3),
      "You attack abba. The whip struck the opponent which, as a result, Has knocked several keys out of "
      "the keyboard.");
}

TEST_F(NarrationTest, ComputerWhipHitFallsOnTheBody) {
  ScriptHit(1, 1, 4);
  EXPECT_EQ(
      Narrate(kComputerAttacks, kWhip, 2),
      "abba attacks You. The whip hit the opponent which, as a result, Has cut a deep gash in the hand. Can "
      "you still hold your weapon ok?");
}

TEST_F(NarrationTest, ComputerWhipMissTalksToYouWithACapital) {
  // Landing 3 is the door and instead verb 7 is "cut into" for a whip; the player is the one
  // dodging, so the dodge is in the second person.
  ScriptMiss({3, 2, 10, 3, 7});
  EXPECT_EQ(
      Narrate(kComputerAttacks, kWhip, 0),
      "abba tries to attack You. The whip misses You. That was very clumsy! You  knock the weapon with a "
      "knife. The whip completely missed the opponent, but instead cut into the door which, as a result, "
      "is a little wobbly.");
}

TEST_F(NarrationTest, ComputerGunMissEndsWhereTheBulletWent) {
  // Landing 2, the window, with a gun and ending 2 gives the window's own line about the bullet
  // flying outside.
  ScriptMiss({2, 3, 9, 1, 2}, 2);
  EXPECT_EQ(
      Narrate(kComputerAttacks, kGun, 0),
      "abba tries to attack You. The bullet misses You. That was very clumsy! You  spring nimbly to one "
      "side. The bullet narrowly missed the opponent, but instead slashed the window which, as a result, "
      "has completely smashed the window!The bullet is sailing through the air outside. Where it will "
      "land, who knows ...");
}

TEST_F(NarrationTest, LandingPlaceZeroIsDrawnAgainUntilItIsNot) {
  // Two landing draws of 0 come first and are refused; the third draw, 5, the ceiling, is the one
  // the miss uses.
  random.Expect(0, 5, 0);
  random.Expect(0, 5, 0);
  ScriptMiss({5, 0, 9, 4, 0});
  EXPECT_EQ(Narrate(kPlayerAttacks, kWhip, 0),
            "You try to attack abba. The whip misses abba. That was very clumsy! abba  jumps aside. The whip "
            "narrowly missed the opponent, but instead struck the ceiling which, as a result, has a rather "
            "pretty looking scratch mark.");
}

TEST_F(NarrationTest, LandingPlaceIsRedrawnEvenOnAHit) {
  // A hit makes no use of the landing place, yet a 0 is still redrawn before ScriptHit's 3 is
  // accepted.
  random.Expect(0, 5, 0);
  ScriptHit(0, 0, 0, 3);
  EXPECT_EQ(
      Narrate(kComputerAttacks, kGun, 1),
      "abba attacks You. The bullet struck the opponent which, as a result, has cracked the ribcage.The "
      "bullet has plummeted down a hole.");
}

TEST_F(NarrationTest, OnlyWhetherDamageIsZeroMatters) {
  // Each call queues the same draws, so any difference in the text could only come from the damage
  // value.
  const auto hit = [&](int damage) {
    ScriptHit(0, 1, 2, 3);
    return Narrate(kPlayerAttacks, kGun, damage);
  };
  const std::string reference = hit(1);
  EXPECT_EQ(hit(15), reference);
  EXPECT_EQ(hit(400), reference);

  const auto miss = [&](int damage) {
    ScriptMiss({1, 0, 9, 0, 0});
    return Narrate(kPlayerAttacks, kWhip, damage);
  };
  const std::string missed = miss(0);
  EXPECT_EQ(miss(-20), missed);
  // Zero and negative damage both narrate a miss.
  EXPECT_NE(missed.find("misses abba."), std::string::npos);
}

// The verb for the landing place: the gun never lashes or cuts.
TEST_F(NarrationTest, InsteadVerbsForWhipAndGun) {
  struct Case {
    int draw;
    const char* whip;
    const char* gun;
  };
  // Instead verb draws 0 to 8 with landing 1, the floor; the gun run also queues ending 3, since
  // only gun narrations draw an ending.
  const Case cases[] = {
      {0, "struck", "struck"},
      {1, "hit", "hit"},
      {2, "lashed", "slashed"},
      {3, "slashed", "slashed"},
      {4, "cut through", "smashed into"},
      {5, "smashed into", "smashed into"},
      {6, "threw itself through", "threw itself through"},
      {7, "cut into", "threw itself into"},
      {8, "threw itself into", "threw itself into"},
  };
  // The whip and the gun runs use the same draws, so the two verb columns line up row by row.
  for (const Case& c : cases) {
    ScriptMiss({1, 0, 10, 0, c.draw});
    const std::string whip = Narrate(kPlayerAttacks, kWhip, 0);
    EXPECT_NE(whip.find(std::string("but instead ") + c.whip + " the floor which"), std::string::npos)
        << c.draw << ": " << whip;
    ScriptMiss({1, 0, 10, 0, c.draw}, 3);
    const std::string gun = Narrate(kPlayerAttacks, kGun, 0);
    EXPECT_NE(gun.find(std::string("but instead ") + c.gun + " the floor which"), std::string::npos)
        << c.draw << ": " << gun;
  }
}

TEST_F(NarrationTest, DodgesInBothPersons) {
  struct Case {
    int draw;
    const char* you;
    const char* named;
  };
  // Draws 4 and 5 give the same dodge.
  const Case cases[] = {
      {0, "jump aside", "jumps aside"},
      {1, "jump backwards", "jumps backwards"},
      {2, "knock the weapon with a knife", "knocks the weapon with a knife"},
      {3, "spring nimbly to one side", "springs nimbly to one side"},
      {4, "swing around to the left", "swings around to the left"},
      {5, "swing around to the left", "swings around to the left"},
  };
  for (const Case& c : cases) {
    // When the computer attacks, the player dodges in the second person; when the player attacks,
    // abba dodges with a third-person verb.
    ScriptMiss({1, c.draw, 9, 0, 0});
    const std::string computerMissed = Narrate(kComputerAttacks, kWhip, 0);
    EXPECT_NE(computerMissed.find(std::string("clumsy! You  ") + c.you + ". The whip"), std::string::npos)
        << computerMissed;
    ScriptMiss({1, c.draw, 9, 0, 0});
    const std::string playerMissed = Narrate(kPlayerAttacks, kWhip, 0);
    EXPECT_NE(playerMissed.find(std::string("clumsy! abba  ") + c.named + ". The whip"), std::string::npos)
        << playerMissed;
  }
}

// What the attack damaged, by place, weapon and draw: the first and last phrase of every table.
TEST_F(NarrationTest, DamagePhrasesByPlaceAndWeapon) {
  struct Case {
    bool attackerIsPlayer;
    bool gun;
    int landing;  // 0 for a hit
    int draw;
    const char* placeAndPhrase;
  };
  // Landing 0 picks the hit tables, which differ by attacker: the player's attacks hit the
  // computer's hardware and the computer's hit a body; landings 1 to 5 are floor, window, door,
  // wall and ceiling.
  const Case cases[] = {
      {kPlayerAttacks, kGun, 0, 0, "the opponent which, as a result, has cracked the CDRom drive."},
      {kPlayerAttacks, kGun, 0, 5,
       "the opponent which, as a result, has lodged itself in the circuit board."},
      {kPlayerAttacks, kWhip, 0, 0, "the opponent which, as a result, Has cut a deep gash in the mousemat"},
      {kPlayerAttacks, kWhip, 0, 5,
       "the opponent which, as a result, has been very helpful in knocking the ever living crap out of the "
       "scanner."},
      {kComputerAttacks, kGun, 0, 4,
       "the opponent which, as a result, has cracked the spinal cord and plunged its way through the rest "
       "of the body out of the belly button."},
      {kComputerAttacks, kGun, 0, 5,
       "the opponent which, as a result, has lodged itself in the private parts."},
      {kComputerAttacks, kWhip, 0, 0, "the opponent which, as a result, Has cut a deep gash in the flesh."},
      {kComputerAttacks, kWhip, 0, 5, "the opponent which, as a result, Has cut a deep gash in the leg."},
      {kPlayerAttacks, kGun, 1, 0,
       "the floor which, as a result, now has a bullet-sized hole through the carpet."},
      {kComputerAttacks, kGun, 1, 5,
       "the floor which, as a result, now has a completely tattered spot on the carpet."},
      {kPlayerAttacks, kWhip, 1, 0, "the floor which, as a result, has disturbed the carpet."},
      {kPlayerAttacks, kWhip, 1, 5, "the floor which, as a result, has slightly torn the carpet."},
      {kPlayerAttacks, kGun, 2, 0, "the window which, as a result, has completely shattered the glass!"},
      {kComputerAttacks, kGun, 2, 5,
       "the window which, as a result, has totally and utterly made the installation of a new window "
       "completely necessary."},
      {kPlayerAttacks, kWhip, 2, 0, "the window which, as a result, has cracked the glass."},
      {kPlayerAttacks, kWhip, 2, 5,
       "the window which, as a result, has annoyed some of the glass in wanting to leave, thereby smashing "
       "in the process."},
      {kPlayerAttacks, kGun, 3, 0, "the door which, as a result, now has a bullet-sized hole."},
      {kPlayerAttacks, kGun, 3, 4,
       "the door which, as a result, has left rather dangerous splinters on the floor. you might wanna go "
       "clean that up after the fight?"},
      {kComputerAttacks, kGun, 3, 5, "the door which, as a result, has completely dislodged the hinge."},
      {kPlayerAttacks, kWhip, 3, 0,
       "the door which, as a result, has forced the door to swing against the wall."},
      {kPlayerAttacks, kWhip, 3, 5, "the door which, as a result, has sent a shower of dust here and there."},
      {kPlayerAttacks, kGun, 4, 0, "the wall which, as a result, has put a hole right through the bricks!"},
      {kComputerAttacks, kGun, 4, 5,
       "the wall which, as a result, the wall paper now has a rather nasty hole."},
      {kPlayerAttacks, kWhip, 4, 0,
       "the wall which, as a result, the wall paper is slightly been disturbed."},
      {kPlayerAttacks, kWhip, 4, 4,
       "the wall which, as a result, the dog got a right old scare in the other room."},
      {kPlayerAttacks, kWhip, 4, 5, "the wall which, as a result, the wall has cracked in some places."},
      {kPlayerAttacks, kGun, 5, 3,
       "the ceiling which, as a result, a rather nasty hole is in the roof, I dread to think what the "
       "ceiling's like ..."},
      {kComputerAttacks, kGun, 5, 5, "the ceiling which, as a result, has a deep crack."},
      {kPlayerAttacks, kWhip, 5, 0, "the ceiling which, as a result, has a deep scratch"},
      {kPlayerAttacks, kWhip, 5, 5,
       "the ceiling which, as a result, has a rather deep scratch. Ouch! Now if that were a person ..."},
  };
  for (const Case& c : cases) {
    // Gun runs need an ending draw; 3 is used so the bullet's sentence follows the phrase, and the
    // search includes its first words.
    const std::optional<int> ending = c.gun ? std::optional<int>(3) : std::nullopt;
    if (c.landing == 0) {
      // Dodge and verb are fixed at 0 because the phrase searched for comes after them.
      ScriptHit(0, 0, c.draw, ending);
    } else {
      // Dodge 0, miss verb 9 and instead verb 0 only shape the text before the phrase searched
      // for.
      ScriptMiss({c.landing, 0, 9, c.draw, 0}, ending);
    }
    // Damage 5 makes the narration a hit and 0 makes it a miss, matching the draws scripted above.
    const std::string text = Narrate(c.attackerIsPlayer, c.gun, c.landing == 0 ? 5 : 0);
    const std::string expected = std::string(c.placeAndPhrase) + (c.gun ? "The bullet " : "");
    EXPECT_NE(text.find(expected), std::string::npos) << text;
  }
}

// Where the bullet ends up, after a damage phrase that did or did not keep it.
TEST_F(NarrationTest, BulletEndings) {
  struct Case {
    bool attackerIsPlayer;
    int landing;  // 0 for a hit
    int draw;     // the damage phrase
    int ending;
    const char* tail;  // damage phrase, then the bullet's ending
  };
  // Each tail is the end of the narration: the damage phrase, then the bullet's sentence; an
  // ending that adds nothing leaves the text ending at "The bullet " with its trailing space.
  const Case cases[] = {
      // Ending 0: stuck in the place, no full stop; the window has its frame.
      {kPlayerAttacks, 0, 0, 0, "has cracked the CDRom drive.The bullet is stuck in the opponent"},
      {kPlayerAttacks, 2, 0, 0, "has completely shattered the glass!The bullet is stuck in the windowframe."},
      {kPlayerAttacks, 4, 0, 0, "through the bricks!The bullet is stuck in the wall"},
      {kPlayerAttacks, 5, 0, 0, "now has a bullet stuck in it.The bullet is stuck in the ceiling"},
      // Ending 1.
      {kComputerAttacks, 0, 0, 1, "has cracked the ribcage.The bullet is on the floor by the opponent"},
      {kPlayerAttacks, 1, 0, 1, "through the carpet.The bullet is on the floor."},
      {kPlayerAttacks, 3, 0, 1, "now has a bullet-sized hole.The bullet is on the floor by the door"},
      {kPlayerAttacks, 5, 1, 1,
       "now has a bullet-sized hole.The bullet is stuck in the wall below the ceiling"},
      {kPlayerAttacks, 1, 1, 1, "now has a bullet lodged in the carpet.The bullet is in the floor."},
      {kPlayerAttacks, 1, 4, 1, "lodged through the floorboards.The bullet is in the floor."},
      {kPlayerAttacks, 3, 1, 1, "now has a bullet stuck in it.The bullet is stuck!"},
      {kComputerAttacks, 0, 1, 1, "has lodged itself in the guts.The bullet is stuck!"},
      {kPlayerAttacks, 5, 0, 1,
       "now has a bullet stuck in it.The bullet is stuck in the wall below the ceiling"},
      // Ending 2: its own words for every place, nothing once the bullet stayed put.
      {kPlayerAttacks, 0, 2, 2,
       "has split open the casing.The bullet has dropped to the floor and is rolling away from both "
       "parties."},
      {kPlayerAttacks, 1, 2, 2, "now has a bullet rolling on it.The bullet is rolling away feebly."},
      {kPlayerAttacks, 2, 1, 2,
       "has completely smashed the window!The bullet is sailing through the air outside. Where it will land, "
       "who knows ..."},
      {kPlayerAttacks, 3, 0, 2,
       "now has a bullet-sized hole.The bullet is rolling feebly into the other room after its exertions on "
       "the door."},
      {kPlayerAttacks, 4, 2, 2,
       "has a bullet-sized hole.The bullet is probably where the son don't shine where only the wall "
       "builders know of."},
      {kPlayerAttacks, 5, 1, 2,
       "now has a bullet-sized hole.The bullet is probably just about to plonk into the ceiling after a "
       "wonderful journey through the roof."},
      {kPlayerAttacks, 3, 1, 2, "now has a bullet stuck in it.The bullet "},
      // Endings 3 to 5.
      {kPlayerAttacks, 4, 1, 3, "has shattered some of the tiling!The bullet has plummeted down a hole."},
      {kPlayerAttacks, 1, 4, 3,
       "lodged through the floorboards.The bullet has lodged itself in a hole's opening."},
      {kPlayerAttacks, 2, 3, 5,
       "has completely ruined the window!The bullet just splashed into some water apparently. I think it "
       "decided to take a journey to someplace in the bathroom."},
      {kPlayerAttacks, 5, 0, 5, "now has a bullet stuck in it.The bullet "},
      {kComputerAttacks, 0, 5, 4, "has lodged itself in the private parts.The bullet "},
      // A bullet lodged in the hard drive has only these endings.
      {kPlayerAttacks, 0, 1, 0, "has lodged itself in the hard drive.The bullet is stuck in the opponent"},
      {kPlayerAttacks, 0, 1, 1, "has lodged itself in the hard drive.The bullet is stuck!"},
      {kPlayerAttacks, 0, 1, 2, "has lodged itself in the hard drive.The bullet "},
      {kPlayerAttacks, 0, 1, 3,
       "has lodged itself in the hard drive.The bullet has lodged itself in a hole's opening."},
      {kPlayerAttacks, 0, 1, 4, "has lodged itself in the hard drive.The bullet "},
      {kPlayerAttacks, 0, 1, 5, "has lodged itself in the hard drive.The bullet "},
  };
  for (const Case& c : cases) {
    if (c.landing == 0) {
      // Dodge and verbs are fixed as in the phrase table; only place, phrase and ending vary.
      ScriptHit(0, 0, c.draw, c.ending);
    } else {
      ScriptMiss({c.landing, 0, 9, c.draw, 0}, c.ending);
    }
    const std::string text = Narrate(c.attackerIsPlayer, kGun, c.landing == 0 ? 4 : 0);
    const std::string tail = c.tail;
    // Checked first so that the substr below never starts before the beginning of the text.
    ASSERT_GE(text.size(), tail.size()) << text;
    // Only the end is compared, since the start depends on the attacker, dodge and verbs that the
    // other tests cover.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  }
}

// Each narration starts afresh: a bullet kept by the last shot does not stick to the next one.
TEST_F(NarrationTest, LodgedBulletIsForgottenByTheNextNarration) {
  // Phrase 1 lodges the bullet in the hard drive, after which ending 2 adds no words.
  ScriptHit(0, 0, 1, 2);
  EXPECT_TRUE(Narrate(kPlayerAttacks, kGun, 4).ends_with("hard drive.The bullet "));
  // The same ending after phrase 0 gives the full ending 2 sentence, so the lodged bullet from the
  // previous narration is gone.
  ScriptHit(0, 0, 0, 2);
  EXPECT_TRUE(Narrate(kPlayerAttacks, kGun, 4)
                  .ends_with("The bullet has dropped to the floor and is rolling away from both parties."));
}

TEST_F(NarrationTest, OnlyTheDogEndingBarksAndItDoesNotWait) {
  // Sounds are loaded so that the dog ending has something to play; its 4000 ms length would show
  // in loop.Now() if the narration waited for it.
  LoadSounds();
  audio.durations["dog.ogg"] = 4000;
  const int64_t before = loop.Now();
  ScriptMiss({3, 0, 9, 0, 0}, 4);
  EXPECT_TRUE(
      Narrate(kPlayerAttacks, kGun, 0).ends_with("The bullet has plummeted its way through the poor dog."));
  EXPECT_EQ(audio.events, std::vector<std::string>{"play dog.ogg"});
  // The clock must not move: the bark starts, but the narration returns without waiting for it.
  EXPECT_EQ(loop.Now(), before);

  audio.Clear();
  // The other endings, after a door phrase that leaves the bullet free, must play nothing.
  for (int ending : {0, 1, 2, 3, 5}) {
    ScriptMiss({3, 0, 9, 0, 0}, ending);
    Narrate(kPlayerAttacks, kGun, 0);
  }
  ScriptMiss({3, 0, 9, 1, 0}, 4);  // the bullet stuck in the door never reaches the dog
  EXPECT_TRUE(Narrate(kPlayerAttacks, kGun, 0).ends_with("The bullet "));
  EXPECT_TRUE(audio.events.empty());
}

}  // namespace
}  // namespace gv::test
