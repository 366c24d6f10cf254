/*
 * Builds one sentence describing an attack from fixed phrase tables, choosing among them with
 * draws from a RandomSource. BuildAttackNarration decides hit or miss from the damage, then asks
 * helpers for the verb, the phrase for what was damaged and, for a gun, where the bullet ended up.
 * A Narrator carries the random source and two flags through these calls: ResultPhrase records
 * whether the bullet lodged, which BulletEnd reads to pick its table, and BulletEnd records
 * whether the dog ending was drawn. The draws happen in a fixed order, so the same arguments and
 * the same sequence of random numbers give the same text.
 */
#include "rules/AttackNarration.h"

#include <array>
#include <string_view>

#include "rules/Clamp.h"

namespace gv {

namespace {

// Every place index is clamped to kTarget..kLastPlace, and every damage value to 0..kMaxDamage,
// before it indexes a table.
constexpr int32_t kTarget = 0;
constexpr int32_t kLastPlace = 5;
constexpr int32_t kMaxDamage = 15;

// Place 0 is whoever was aimed at; the others are where a missed attack lands instead.
constexpr std::array<std::string_view, 6> kPlaces = {"the opponent", "the floor", "the window",
                                                     "the door",     "the wall",  "the ceiling"};

constexpr std::array<std::string_view, 11> kVerbs = {"struck",
                                                     "hit",
                                                     "lashed",
                                                     "slashed",
                                                     "cut through",
                                                     "smashed into",
                                                     "threw itself through",
                                                     "cut into",
                                                     "threw itself into",
                                                     "narrowly missed",
                                                     "completely missed"};
// Verb ranges: a hit on the target draws 0 or 1, a miss on the target draws 9 or 10, and the verb
// for where a missed attack lands draws 0 to 8.
constexpr int32_t kFirstHitVerb = 0, kLastHitVerb = 1;
constexpr int32_t kLastAnyVerb = 8;
constexpr int32_t kFirstMissVerb = 9, kLastMissVerb = 10;
// A bullet never lashes or cuts: those draws take the next verb that suits a bullet.
constexpr std::array<int32_t, 9> kGunVerb = {0, 1, 3, 3, 5, 5, 6, 8, 8};

// The same dodge in two forms: you is used when the player dodges, and named follows the
// opponent's name.
struct Dodge {
  std::string_view you;
  std::string_view named;
};
// DodgePhrase draws an index from 0 to 5 into these six entries.
constexpr std::array<Dodge, 6> kDodges = {{
    {"jump aside", "jumps aside"},
    {"jump backwards", "jumps backwards"},
    {"knock the weapon with a knife", "knocks the weapon with a knife"},
    {"spring nimbly to one side", "springs nimbly to one side"},
    {"swing around to the left", "swings around to the left"},
    {"swing around to the left", "swings around to the left"},
}};

// One phrase for what an attack did. lodges is set only in gun tables, where it switches the
// bullet's ending to kLodgedEndings.
struct Damage {
  std::string_view text;
  bool lodges = false;  // the bullet stayed in what it hit
};
// Each target has six phrases per weapon, and one draw from 0 to 5 picks the row.
struct DamageTables {
  std::array<Damage, 6> gun;
  std::array<Damage, 6> whip;
};

// The computer is a machine: what the player's attacks break is hardware.
constexpr DamageTables kComputerHit = {
    {{{"has cracked the CDRom drive."},
      {"has lodged itself in the hard drive.", true},
      {"has split open the casing."},
      {"has made a hole in the mousemat."},
      {"has smashed right through the moniter."},
      {"has lodged itself in the circuit board.", true}}},
    {{{"Has cut a deep gash in the mousemat"},
      {"Has cut a deep gash in the cables."},
      {"has made deep scratches in the casing."},
      {"Has knocked several keys out of the keyboard."},
      {"has infected windows with a virus."},
      {"has been very helpful in knocking the ever living crap out of the scanner."}}},
};

// Used when the computer attacks, since its target is the player.
constexpr DamageTables kPlayerHit = {
    {{{"has cracked the ribcage."},
      {"has lodged itself in the guts.", true},
      {"has split open the head."},
      {"has made a hole in the leg, causing blood to run freely."},
      {"has cracked the spinal cord and plunged its way through the rest of the body out of the belly "
       "button."},
      {"has lodged itself in the private parts.", true}}},
    {{{"Has cut a deep gash in the flesh."},
      {"Has cut a deep gash in the back."},
      {"Has cut a deep gash in the backside."},
      {"Has cut a deep gash in the face. Scars are bad!"},
      {"Has cut a deep gash in the hand. Can you still hold your weapon ok?"},
      {"Has cut a deep gash in the leg."}}},
};

// Places 1 to 5, in order.
constexpr std::array<DamageTables, 5> kMissedInto = {{
    {{{{"now has a bullet-sized hole through the carpet."},
       {"now has a bullet lodged in the carpet.", true},
       {"now has a bullet rolling on it."},
       {"now has a bullet-sized hole through the whole floor."},
       {"now has a bullet lodged through the floorboards.", true},
       {"now has a completely tattered spot on the carpet."}}},
     {{{"has disturbed the carpet."},
       {"has slashed through some of the carpet threads."},
       {"has cut a small hole through the carpet."},
       {"has a whip caught on one of the threads."},
       {"has slightly tattered the carpet."},
       {"has slightly torn the carpet."}}}},
    {{{{"has completely shattered the glass!"},
       {"has completely smashed the window!"},
       {"has completely taken out the window!"},
       {"has completely ruined the window!"},
       {"has completely wasted a lot of money by clearing the whole windowframe of glass!"},
       {"has totally and utterly made the installation of a new window completely necessary."}}},
     {{{"has cracked the glass."},
       {"has shattered a section of the window."},
       {"has cleared a few window panes."},
       {"has weakened the glass considerably."},
       {"has caused more damage than was necessary."},
       {"has annoyed some of the glass in wanting to leave, thereby smashing in the process."}}}},
    {{{{"now has a bullet-sized hole."},
       {"now has a bullet stuck in it.", true},
       {"has left dangerous splinters where it hit."},
       {"has sent splinters of wood scattering left right and centre."},
       {"has left rather dangerous splinters on the floor. you might wanna go clean that up after the "
        "fight?"},
       {"has completely dislodged the hinge."}}},
     {{{"has forced the door to swing against the wall."},
       {"has slightly damaged the lock."},
       {"has slightly damaged the hinge."},
       {"is a little wobbly."},
       {"has lost splinters of wood."},
       {"has sent a shower of dust here and there."}}}},
    {{{{"has put a hole right through the bricks!"},
       {"has shattered some of the tiling!"},
       {"has a bullet-sized hole."},
       {"the wall is scratched, dented and has a few holes."},
       {"has a rather nasty hole."},
       {"the wall paper now has a rather nasty hole."}}},
     {{{"the wall paper is slightly been disturbed."},
       {"the wall paper is slightly torn."},
       {"the wall is marked."},
       {"now has a rather nasty looking mark on it."},
       {"the dog got a right old scare in the other room."},
       {"the wall has cracked in some places."}}}},
    {{{{"now has a bullet stuck in it.", true},
       {"now has a bullet-sized hole."},
       {"has a rather nasty hole."},
       {"a rather nasty hole is in the roof, I dread to think what the ceiling's like ..."},
       {"has been rather badly dented."},
       {"has a deep crack."}}},
     {{{"has a deep scratch"},
       {"has a very nasty mark."},
       {"has sent bits flying."},
       {"has a whip-shaped line across it. Damn, that must've been a hard high throw!"},
       {"has a rather pretty looking scratch mark."},
       {"has a rather deep scratch. Ouch! Now if that were a person ..."}}}},
}};

// Where the bullet ended up, by the ending drawn and then by place.
struct Ending {
  std::string_view text;
  bool placeFollows = false;  // the place's name completes the phrase
  bool barks = false;         // the dog is heard
};
constexpr Ending kNothing{""};
// With placeFollows set, the phrase ends in a space and BulletEnd appends the place name: kStuckIn
// at place 3 reads "is stuck in the door".
constexpr Ending kStuckIn{"is stuck in ", true};
constexpr Ending kInFrame{"is stuck in the windowframe."};
constexpr Ending kBelowCeiling{"is stuck in the wall below ", true};
constexpr Ending kOnFloorBy{"is on the floor by ", true};
constexpr Ending kOnFloor{"is on the floor."};
constexpr Ending kInFloor{"is in the floor."};
constexpr Ending kStuck{"is stuck!"};
constexpr Ending kDownHole{"has plummeted down a hole."};
constexpr Ending kInHole{"has lodged itself in a hole's opening."};
// The only ending with barks set. It appears only in kLooseEndings, so the dog is heard only when
// the damage phrase did not lodge the bullet.
constexpr Ending kDog{"has plummeted its way through the poor dog.", false, true};
constexpr Ending kWater{
    "just splashed into some water apparently. I think it decided to take a journey to someplace in the "
    "bathroom."};

using EndingsByPlace = std::array<Ending, 6>;
// Rows are the ending draw r (0 to 5) and columns the place the bullet went. Row 0 gives the
// window its own phrase, row 1 gives the floor and ceiling theirs, and row 2 differs for every
// place.
constexpr std::array<EndingsByPlace, 6> kLooseEndings = {{
    {kStuckIn, kStuckIn, kInFrame, kStuckIn, kStuckIn, kStuckIn},
    {kOnFloorBy, kOnFloor, kOnFloorBy, kOnFloorBy, kOnFloorBy, kBelowCeiling},
    {{{"has dropped to the floor and is rolling away from both parties."},
      {"is rolling away feebly."},
      {"is sailing through the air outside. Where it will land, who knows ..."},
      {"is rolling feebly into the other room after its exertions on the door."},
      {"is probably where the son don't shine where only the wall builders know of."},
      {"is probably just about to plonk into the ceiling after a wonderful journey through the roof."}}},
    {kDownHole, kDownHole, kDownHole, kDownHole, kDownHole, kDownHole},
    {kDog, kDog, kDog, kDog, kDog, kDog},
    {kWater, kWater, kWater, kWater, kWater, kWater},
}};
// Used once the bullet has lodged; it has the same row and column layout, with no dog ending.
constexpr std::array<EndingsByPlace, 6> kLodgedEndings = {{
    {kStuckIn, kStuckIn, kInFrame, kStuckIn, kStuckIn, kStuckIn},
    {kStuck, kInFloor, kStuck, kStuck, kStuck, kBelowCeiling},
    {kNothing, kNothing, kNothing, kNothing, kNothing, kNothing},
    {kInHole, kInHole, kInHole, kInHole, kInHole, kInHole},
    {kNothing, kNothing, kNothing, kNothing, kNothing, kNothing},
    {kNothing, kNothing, kNothing, kNothing, kNothing, kNothing},
}};

// One narration being built: the draws it makes, and what the damage phrase tells the bullet's ending.
struct Narrator {
  // Held by reference; a Narrator lives only for one BuildAttackNarration call.
  RandomSource& random;
  // Set by ResultPhrase and read by BulletEnd, so the damage phrase must be drawn before the
  // bullet's ending.
  bool bulletLodged = false;
  // Set by BulletEnd and returned to the caller in AttackNarration.
  bool dogBarks = false;

  int32_t RandomBetween(int32_t lo, int32_t hi) { return random.Between(lo, hi); }
};

// Out-of-range indexes are clamped, so -1 names the opponent and 9 names the ceiling.
std::string PlaceName(int32_t index) {
  return std::string(kPlaces[Clamp(index, kTarget, kLastPlace)]);
}

// The damage == 0 test comes before the place test, so zero damage gives a miss verb whatever the
// place.
std::string WeaponVerb(Narrator& narrator, bool weaponIsGun, int32_t damage, int32_t place) {
  damage = Clamp(damage, 0, kMaxDamage);
  place = Clamp(place, kTarget, kLastPlace);
  int32_t v = 0;
  if (damage == 0) {
    v = narrator.RandomBetween(kFirstMissVerb, kLastMissVerb);
  } else if (place == kTarget) {
    v = narrator.RandomBetween(kFirstHitVerb, kLastHitVerb);
  } else {
    v = narrator.RandomBetween(0, kLastAnyVerb);
    // The draw is 0 to 8 for both weapons, and the gun table remaps it: a draw of 4, "cut
    // through", becomes 5, "smashed into".
    if (weaponIsGun) v = kGunVerb[v];
  }
  return std::string(kVerbs[v]);
}

std::string DodgePhrase(Narrator& narrator, bool targetIsYou) {
  const Dodge& dodge = kDodges[narrator.RandomBetween(0, 5)];
  return std::string(targetIsYou ? dodge.you : dodge.named);
}

// Place 0 means the attacker's opponent: the player hits the computer's hardware, and the computer
// hits the player's body. Places 1 to 5 use the same tables whoever attacks, at kMissedInto[place
// - 1], so the door, place 3, is entry 2. The place must already be clamped.
const DamageTables& DamageAt(bool attackerIsPlayer, int32_t place) {
  if (place == kTarget) return attackerIsPlayer ? kComputerHit : kPlayerHit;
  return kMissedInto[place - 1];
}

std::string ResultPhrase(Narrator& narrator, bool attackerIsPlayer, bool weaponIsGun, int32_t place) {
  const int32_t n = narrator.RandomBetween(0, 5);
  // Clamped here because DamageAt indexes kMissedInto without checking.
  const DamageTables& tables = DamageAt(attackerIsPlayer, Clamp(place, kTarget, kLastPlace));
  const Damage& damage = weaponIsGun ? tables.gun[n] : tables.whip[n];
  // Only gun phrases have lodges set, so a whip never sets bulletLodged.
  if (damage.lodges) narrator.bulletLodged = true;
  return std::string(damage.text);
}

std::string BulletEnd(Narrator& narrator, int32_t place) {
  const int32_t r = narrator.RandomBetween(0, 5);
  place = Clamp(place, kTarget, kLastPlace);
  // Example: with a loose bullet, r = 1 and place 5 give kBelowCeiling, read as "is stuck in the
  // wall below the ceiling".
  const Ending& ending = (narrator.bulletLodged ? kLodgedEndings : kLooseEndings)[r][place];
  if (ending.barks) narrator.dogBarks = true;
  return std::string(ending.text) + (ending.placeFollows ? PlaceName(place) : "");
}

// A missed attack lands anywhere but on the target.
int32_t LandingPlace(Narrator& narrator) {
  // Draws from 0 to 5 again until the result is not 0, so the landing is uniform over places 1 to
  // 5 and the number of draws used varies.
  int32_t k = narrator.RandomBetween(kTarget, kLastPlace);
  while (k == kTarget) k = narrator.RandomBetween(kTarget, kLastPlace);
  return k;
}

}  // namespace

AttackNarration BuildAttackNarration(RandomSource& random, const std::string& opponentName,
                                     bool attackerIsPlayer, bool weaponIsGun, int32_t damage) {
  Narrator narrator{random};
  damage = Clamp(damage, 0, kMaxDamage);
  // The landing and the dodge are drawn even on a hit, so every narration uses up those draws
  // before any verb; a hit simply ignores them.
  const int32_t landing = LandingPlace(narrator);
  // The target is the one who dodges: when the computer attacks, the player dodges and the you
  // form is used.
  const std::string dodge = DodgePhrase(narrator, !attackerIsPlayer);

  const bool hit = damage > 0;
  const std::string& name = opponentName;
  const std::string subject = attackerIsPlayer ? "You" : name;
  const std::string object = attackerIsPlayer ? name : "You";
  const std::string verb = std::string(attackerIsPlayer ? "attack" : "attacks");
  // A hit reads "You attack <name>"; a miss reads "You try to attack <name>" or "<name> tries to
  // attack You".
  const std::string attempt = hit ? verb : std::string(attackerIsPlayer ? "try" : "tries") + " to attack";
  const std::string weapon = weaponIsGun ? "bullet" : "whip";

  std::string text = subject + " " + attempt + " " + object + ". The " + weapon + " ";
  if (!hit) {
    text += "misses " + object + ". That was very clumsy! " + object + "  " + dodge + ". The " + weapon + " ";
  }
  // Always aimed at the target: with damage 0 this is "narrowly missed" or "completely missed",
  // otherwise "struck" or "hit".
  const std::string aimedVerb = WeaponVerb(narrator, weaponIsGun, damage, kTarget);
  // The damage phrase describes the target on a hit and the landing place on a miss. It is drawn
  // before the landing's verb, and that order decides which draw each phrase gets.
  const int32_t place = hit ? kTarget : landing;
  const std::string result = ResultPhrase(narrator, attackerIsPlayer, weaponIsGun, place);
  text += aimedVerb + " " + PlaceName(kTarget);
  if (!hit)
    text +=
        ", but instead " + WeaponVerb(narrator, weaponIsGun, kMaxDamage, landing) + " " + PlaceName(landing);
  text += " which, as a result, " + result;
  // Only a gun gets an ending, and BulletEnd reads the lodged flag that ResultPhrase has just set.
  if (weaponIsGun) text += "The bullet " + BulletEnd(narrator, place);
  return {text, narrator.dogBarks};
}

}  // namespace gv
