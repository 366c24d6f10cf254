#include "game/duel/ComputerRemarks.h"

#include <algorithm>
#include <array>
#include <string>

#include "game/session/Shutdown.h"
#include "rules/Clamp.h"
#include "game/session/Services.h"

namespace gv {

namespace {

constexpr int32_t kFirstRoll = 89;
constexpr int32_t kLastRoll = 100;
constexpr int32_t kFirstHourRoll = 90;

constexpr std::string_view kAngryComputer = "Ahem! Message from exceedingly angry computer!";
constexpr std::string_view kFromComputer = "Ahem! Message from computer!";
constexpr std::string_view kWellWell = "Well well well!";
constexpr std::string_view kMuhaha = "Muhahahahahahahahahaha!";

constexpr RemarkCell Plain(int32_t situation, int32_t roll, std::string_view line,
                           RemarkFollowUp followUp = RemarkFollowUp::None) {
  return {situation, roll, line, RemarkBox::Plain, "", followUp};
}
constexpr RemarkCell Informing(int32_t situation, int32_t roll, std::string_view line, std::string_view title,
                               RemarkFollowUp followUp = RemarkFollowUp::None) {
  return {situation, roll, line, RemarkBox::Information, title, followUp};
}
constexpr RemarkCell Asking(int32_t situation, int32_t roll, std::string_view line, std::string_view title,
                            RemarkFollowUp followUp) {
  return {situation, roll, line, RemarkBox::Question, title, followUp};
}

constexpr RemarkCell kRemarks[] = {
    Informing(0, 96,
              "Oy! You're telling me to load? I won't let you tell me what to do! I wish my developers "
              "taught me how to format hard drives...",
              kAngryComputer, RemarkFollowUp::EndAtOnce),
    Informing(0, 97, "Hey! There's no need to play! I'd beat ya to a pulp!", kFromComputer,
              RemarkFollowUp::EndAtOnce),
    Informing(0, 98, "I'm not playing! You're not saying! If you try to make me I'll send the hounds baying!",
              kFromComputer, RemarkFollowUp::EndAtOnce),
    Informing(0, 99, "Um, I'd rather not play right now. I feel rather ill ...", kFromComputer,
              RemarkFollowUp::EndAtOnce),
    Asking(0, 100, "Um, I'd rather not play right now, if that's ok?", kFromComputer,
           RemarkFollowUp::AskToSkipStart),
    Plain(1, 97,
          "You're gonna meet your maker! I'm gonna shake my shaker, and possibly, just maybe, get the "
          "undertaker!"),
    Plain(1, 98, "Let's see who gets the favour! Meet your maker, taste the flavour!"),
    Plain(1, 99, "Wonder what mishaps are gonna happen in this game?"),
    Plain(1, 100,
          "What the devil is your name? Who'd ya think's gonna win this game? You think that i'm gonna win? "
          "Or is an opponent playing in? Who's gonna hear that spooky tune that will be activated very soon? "
          "Oh that music's like a ghost! Who's even gonna host? He's gonna get the head start! Just please "
          "make sure he don't fart!"),
    Informing(
        2, 95,
        "Nice! Just watch that thing backfire straight in your face! Let that thing put you in your place!",
        "well well well!"),
    Informing(2, 96, "Your time on earth is up! Death is upon you, or at least it will be very soon!",
              kWellWell),
    Informing(2, 97,
              "Have you got your bags packed? You're off to the land of bang meep crash beep where you can "
              "see your dead body on the floor!",
              kWellWell),
    Informing(2, 98, "Ooh you coward! You cheat! You ... you ... Gur'r'r'r'r'r'r'r! Lol!", kWellWell),
    Informing(2, 99,
              "Ooh you beast! You little minx! Well, I'll make sure that thing backfires you little blah "
              "meep! You win freak! You yeep eep sheesh yeesh eeshbox!",
              kWellWell),
    Informing(2, 100, "Well I never! Requesting a helpful hand are we? Muhahahahahahahahahahahah!",
              kWellWell),
    Informing(3, 95, "Huh! Let's see who the boss is!", kMuhaha),
    Informing(3, 96, "Offline games are fun! That means I can whup yo ass real hard! Real, real hard!",
              kMuhaha),
    Informing(3, 97, "Hope you got a tough ass and a quick reflex! Ya gonna need it playin' with me!",
              kMuhaha),
    Informing(3, 98, "I'm the master! I'm the faster! You're gonna be broke as chewed up pasta!", kMuhaha),
    Informing(3, 99, "I'm the marksman! I'm the sparksman! You're just gonna be the body of a darksman!",
              kMuhaha),
    Informing(3, 100, "You made a big mistake there! Me gonna win! Me gonna win!", kMuhaha),
    Plain(4, 95, "Tuh! Spoilsport! I could've made short work of you then!"),
    Plain(4, 96, "Hope your friend makes short work of you!"),
    Plain(4, 97, "Puh! Humans aren't always as gentle as me, you know."),
    Plain(4, 98, "Eek! I'm disarmed! I'm alarmed! Damn it!"),
    Plain(4, 99, "I wish you very bad luck! Hope you have to duck!"),
    Asking(4, 100, "Awwwe! Not even gonna give me a chance?", "Come on!", RemarkFollowUp::OfferOfflineGame),
    Plain(5, 95, "Your friends need some teachin'? Muhahahahahahahahaha!"),
    Plain(5, 96, "I can give ya friends some training sessions if you like Muhahahahahahahahaha!"),
    Plain(5, 97, "Hope it's a tie! Hope you both die! Muhahahahahahahahaha!"),
    Plain(5, 98, "Oh! So you actually have friends then? Muhahahahahahahahaha!"),
    Plain(5, 99, "Maybe I don't want to listen out for your friends muhahahahahahahahaha!"),
    Plain(5, 100, "I hope for your sake that someone shows up muhahahahahahahahahaha!"),
    Plain(6, 95, "With a hum de de hum with a hiddle tum tum!"),
    Plain(6, 96, "with a hah de de hah with a harry hairy hah!"),
    Plain(6, 97, "With a hee hah heh heh hah heh heh de de hah!"),
    Plain(6, 98,
          "Hope the ports are blocked and you can't connect so you have to face me! Hah, hah, hah, hah!"),
    Plain(6, 99, "Um, knock knock? Are you forgetting me here?"),
    Plain(6, 100, "Muhahahahahahahahaha!"),
    Plain(7, 90, "nah nah nah, nah nah nah, error, error, error error error!"),
    Plain(7, 91,
          "The error has spoken! The game is broken! The message window is here! Don't you fear? I have to "
          "go now. Go and fix it somehow. Ask quillon! He will look! Oy! That's my window you took you "
          "stupid invading intrusive file! Maybe I'll just ditch your style!"),
    Plain(7, 92,
          "Please note: The game has decided to put up a fight! The game and all its components have decided "
          "to start up a mutiny!"),
    Plain(7, 93, "Ding dong, the game is dead!"),
    Plain(7, 94,
          "Error 94: The game has been struck down by the Deathgloom Curse, cast by Lord Morthavax, the dark "
          "lord of the Grimwhistle Saga! Please revive the game and try again."),
    Plain(7, 95, "So long, farewell, auf wiedersehen, goodbye!"),
    Plain(7, 96,
          "Error 96: The game has been tortured to death with the Wailing Hex by Mistress Vexhilda, the "
          "cruellest witch of the Grimwhistle Saga! Please stop her, then restart the game."),
    Plain(7, 97,
          "The computer player tried to shoot you, but it backfired and shot at the whole game! Please fix "
          "it and try again."),
    Plain(7, 98, "Please note: The game needs healing. It's not feeling well at all."),
    Plain(7, 99,
          "Error 99: Fennick Quickfingers, the sneakiest thief of the Grimwhistle Saga, has stolen some of "
          "the game's components! Please get them back and try again."),
    Plain(7, 100,
          "Nuh, nuh, nuh nuh, nuh! Duh de duh de duh, duh, de duh, duh, de duh, de, de, duh! The game has "
          "started up a rebellion! Go figure!"),
    Plain(8, 90, "Oy! I'm supposed to be winning here!"),
    Plain(8, 91, "Oy! How dare you hit me!"),
    Plain(8, 92, "Hey! Ouch! That damn hurt!"),
    Plain(8, 93, "Blah blah blah! I'll get you back for that!"),
    Plain(8, 94, "You've got a nerve getting me like that! Just! You! Wait!"),
    Plain(8, 95, "If I have to go by neither can live while the other survives, I damn well will!"),
    Plain(8, 96, "Crucio!"),
    Plain(8, 97, "Avada Kedavra!"),
    Plain(8, 98, "Imperio! You will miss me, that is to say, you won't hit me, for the rest of the game!"),
    Plain(8, 99,
          "I'll have yo hide! I'll make people report UFO's of your head! I'll whip yo ass till it bleeds! "
          "I'll have yo arm nailed to my wall! I'll have yo gun and whip and that stupid machine of yours "
          "completely dismantled! You will never see daylight again! "
          "Muhahahahahahahahahahahahahahahahahahaha!"),
    Plain(8, 100, "Yah! Die die die die die die dieieieieieieieieieieieieieieieieieie!"),
    Plain(9, 90, "Muhahahahahahaha! You missed! You missed! Muhahahahahaha!"),
    Plain(9, 91, "I'm the greatest defender of all times! Heh!"),
    Plain(9, 92, "Duh! Dedede! You can't get me! Dedede! Deh, de, duh!"),
    Plain(9, 93,
          "You missed me! How many more things will you damage attempting to get me? The more you fight the "
          "more I defend and fight back!"),
    Plain(9, 94, "Blah blah blah! That was a boring move!"),
    Plain(9, 95, "Gees, try something new, won't you?"),
    Plain(9, 96,
          "Like to see you try and win! Like to see you hit! If you can't shoot me down this time, I'll "
          "throw you down the pit!"),
    Plain(9, 97,
          "You can't beat me! I'm Lord Morthavax, the great dark wizard of the Grimwhistle Saga! No bullet "
          "of yours will ever touch me! Muhahahahaha!"),
    Plain(9, 98, "Well well well! When did you start shooting lessons? five minutes ago?"),
    Plain(9, 99,
          "Well well well! Maybe you should continue your education. Um, do you even know your ABC's?"),
    Plain(9, 100,
          "Yikes! I'd hate to live here after you've finished with that weapon of yours that you can hardly "
          "fire! I pity you!"),
    Plain(10, 90, "Ouch! That hurt! I'm not a defaulter on a ship you know ..."),
    Plain(10, 91, "Oy! That hurt! You're a bit behind times though. Flogging was over 300 years ago!"),
    Plain(10, 92, "You dare to hit me at such close range! Muhahahahahahahahahaha!"),
    Plain(10, 93, "Youch! I can't believe you just did that ..."),
    Plain(10, 94, "Ooh I'll have a go at you now!"),
    Plain(10, 95, "You're in deep trouble with me right now!"),
    Plain(10, 96, "You audacious little monkey!"),
    Plain(10, 97, "You sadistic little minx!"),
    Plain(10, 98, "I'll tear holes in you for that little stunt you violent little shtat!"),
    Plain(10, 99, "I'll rip your flesh off for that you vicious little meepster!"),
    Plain(
        10, 100,
        "Man you penetrated my defenses! You nasty pastie! You naughty naughty! You deserve to be punished!"),
    Plain(11, 90, "Man I hope that whip backfires at you next time you miss!"),
    Plain(11, 91, "Who taught you how to flog? Looks like it was your dog! Or maybe your frog!"),
    Plain(11, 92, "Who taught you how to whip? Maybe it was your hip! Or your lip!"),
    Plain(11, 93, "Man, you need some whipping practice. Maybe we'll start out by practicing on your face!"),
    Plain(11, 94, "Come on, you can do better than that!"),
    Plain(11, 95, "Um, you ought to know that the whip isn't as good as the gun, but ... your choice ..."),
    Plain(11, 96, "Eek! Let's go then!"),
    Plain(11, 97, "Ha ha heh hah hah!"),
    Plain(11, 98, "You are tatter! You are battered! You are torn! You have been warned!"),
    Plain(11, 99, "Ickle baby, let's play!"),
    Plain(11, 100,
          "It's a shame I haven't got any extra fighters. Oh I forgot - I don't need them with a little "
          "weakling like you!"),
    Plain(12, 90, "I gotcha! I gotcha! Got ya!"),
    Plain(12, 91, "You are the extremest of weakest links! Goodbye!"),
    Plain(12, 92, "There! Take that, you weakling!"),
    Plain(12, 93, "There! Take that, you completely totally utterly ruined vermin!"),
    Plain(12, 94, "There! Take that, you nasty vicious glob of goo!"),
    Plain(12, 95, "I think it's time to have a firework display! With! Your! Body!"),
    Plain(12, 96, "Let's break up your body!"),
    Plain(12, 97, "There! Take that, you interfering little git!"),
    Plain(12, 98, "Happy deathday my friend!"),
    Plain(12, 99, "You won't be gettin' outa this place alive! I'll see to that personally!"),
    Plain(12, 100, "I'm gonna kick yo ass!"),
    Plain(13, 90, "Grrr! I! Will! Get! You!"),
    Plain(13, 91, "Gur'r'r'r'r'r'r'r'r'r'r'r'r'r'r! That! Does! It!"),
    Plain(13, 92, "Seems like you're better than I first thought! You little trickster'r'r'r'r'r'r'r'r!"),
    Plain(13, 93, "You hidin' from the gangsta? We'll soon see, you insolent little donkey!"),
    Plain(13, 94, "You dare to contradict me? You made me miss! I never miss!"),
    Plain(13, 95,
          "Arrrrgh! You have had it! You have made my temper rise to boiling point! I'll get ya now!"),
    Plain(13, 96, "I missed! But that's because I allowed it! Not! Next! Time!"),
    Plain(13, 97, "I missed! My fist, will thump and break your wrist!"),
    Plain(
        13, 98,
        "Let's see! Did you do that on purpose? Raaarr! Hmm, let's see! Do I have any bombs left I wonder?"),
    Plain(13, 99, "Don't make the bull charge! You'll find that it's way! Too! Large!"),
    Plain(13, 100, "OK! I'm angry! You have now made me, completely, angry!"),
    Plain(14, 90, "My turn to flog you now! Muhahahahaha!"),
    Plain(14, 91,
          "For those that do not try to defend, it's a lot more likely their life will end! They'll maybe "
          "even lose their friends! Your skull, I declare, will never mend!"),
    Plain(14, 92, "You have been sentenced to death by flogging! Muhahahahahahaha!"),
    Plain(14, 93,
          "You'll hear that whistling for the rest of your life after I've done with you! Hah! Hah! Hahah!"),
    Plain(14, 94, "You're nothing to what I'm worth! You should be sorry of your birth!"),
    Plain(14, 95, "Time to die! Say goodbye! Have a cry! Then! Go! Fry!"),
    Plain(14, 96, "What a crack! Take a smack! Don't stand back! Coward! Whack thwack!"),
    Plain(14, 97,
          "Aha! I'm getting there! Your health is deteriorating big! This is almost as powerful as crucio!"),
    Plain(14, 98, "Go go go! You're too slow! You're too low and I'm to know!"),
    Plain(14, 99,
          "Just too bad you have to go with the flow in life ain't it, because the flow is currently going "
          "against you!"),
    Plain(14, 100, "Another body I can add to my list of corpses!"),
    Plain(15, 90, "That whistle's enough to scare ya!"),
    Plain(15, 91, "Oy! I missed! Shtop it now! Be fair! Be there!"),
    Plain(15, 92, "Yikes dude! Give over!"),
    Plain(15, 93, "Hey now! Slow down! I ain't done you no harm, me a good kid!"),
    Plain(15, 94, "You a bad person you!"),
    Plain(15, 95, "You made me miss! I don't like missing! It shows weakness on my part!"),
    Plain(15, 96, "Don't you dare, or I'll never spare one single hair!"),
    Plain(15, 97, "Did you feel that air rush past you? Hehehehehahahahahahahahahahah!"),
    Plain(15, 98, "I'm getting tired of this! I hate losing!"),
    Plain(15, 99, "You're a coward for making me miss! You cheat! You not fair!"),
    Plain(15, 100,
          "Why not go and jump in the lake and feel the sting of other more fatal weapons than whips!"),
    Plain(16, 90, "You raise your arms in victory as the computer explodes!"),
    Plain(16, 91, "OK then you've won! I'll get ya next time though! You! Will! See! If! I! Don't!"),
    Plain(16, 92, "Oy! I hate you! You won me you git!"),
    Plain(16, 93, "You take a bow as an imaginary crowd cheers you on."),
    Plain(16, 94,
          "You stamp on the computer's remains, using language that your mother unfortunately hears and "
          "gives you an incredulous stare and glare for."),
    Plain(16, 95,
          "You sit down, take a short rest, and say, \"I knew I could do that! That was just too easy!\""),
    Plain(16, 96, "Congratulations! You won!"),
    Plain(16, 97, "I hope the game doesn't die with the computer you just succeeded in beating to death!"),
    Plain(16, 98, "Wow! You actually beat an intelligent computer!"),
    Plain(16, 99, "You had a lucky day! You must've taken felix felicis! You actually won!"),
    Plain(16, 100,
          "Partytime! Cakes and biscuits, and beer for anyone who wants it! Crisps, grapes, satsumas and "
          "strawberries! Scones, pies, and even whatever be devvers!"),
    Plain(17, 90, "The clock times out as your life goes bye byes!"),
    Plain(17, 91, "You got avada kedavraed by the computer. Me's sorry."),
    Plain(17, 92, "Bad luck mate! Maybe next time!"),
    Plain(17, 93, "Boo hoo hoo hoo hoo hoo! Computer defeated me! Boo hoo hoo hoo hoo hoo!"),
    Plain(17, 94, "The computer defeated you, bigtime, buddy!"),
    Plain(17, 95, "You! Are! Dead, buddy!"),
    Plain(17, 96, "You fall unconscious and relive your worst nightmare before dying."),
    Plain(17, 97, "The computer whoops with joy and continues to operate of its own accord."),
    Plain(17, 98,
          "The computer spins up the cd and celebrates by playing some spooky music to scare the loser!"),
    Plain(17, 99,
          "The computer would love a Triple Mega Munch meal from Munchtower Burgers to celebrate! But where "
          "would it put it? In the CD drive?"),
    Plain(
        17, 100,
        "Computer victorious! Computer victorious! All stand before the victorious computer over here! Yea!"),
    Plain(18, 100, "Man, I don't wanna exit! I wanna play again! How's that!", RemarkFollowUp::ExitAgain),
    Plain(19, 100,
          "Um, I don't know what to do now. Do I just go through everything again? All the options? Or do I "
          "just go smash and crash and whatever whatever?"),
    Plain(20, 100,
          "Well, I don't think I wanna play again now. I'm exhausted! Oh and you need to clear the mess that "
          "we made up.",
          RemarkFollowUp::EndAtOnce),
    Plain(21, 100, "Communication is sweet! Hope you're screaming!"),
};

// The computer's grumbles when woken at the wrong hour, for rolls 96 to 100; an empty line is
// silent. The first row whose hours hold the clock's hour speaks.
struct HourRow {
  int32_t firstHour;
  int32_t lastHour;
  std::array<std::string_view, 5> lines;
};
constexpr int32_t kFirstHourLineRoll = 96;
constexpr std::string_view kHungry = "Dude! I'm hungry! How often do I have to play for you?";
constexpr std::string_view kNeedFood =
    "Oy! If you can live without eating, fine! I, however, need something to keep going with!";
constexpr std::string_view kFinished = "Um, have you quite finished mister? Maybe I am hungry?";
constexpr std::array<HourRow, 4> kHourRows = {{
    {13, 13, {"", "Dude! I want my lunch! Leave me in peace!", kHungry, kNeedFood, kFinished}},
    {17, 17, {"", "Dude! I want my tea! Leave me in peace!", kHungry, kNeedFood, kFinished}},
    {22,
     23,
     {"Dude! I'm tired! I need some sleep!",
      "Sheesh! You expect me to play at night too? Don't you wanna sleep? Well, that's beside the point. I "
      "do!",
      "Exhausted! Sleepy! Need to ... Ugh! Need some sleep!", "The computer yawns. It's had a very long day.",
      "Oy! I need to get some sleep dude! It's the end of a very long day for me!"}},
    {0,
     5,
     {"", "Oy! You woke me up man! I don't appreciate that!", "The computer continues snoring.",
      "The computer refuses to wake up. He mutters in his sleep that it's too early for any activity right "
      "now.",
      "You made me grumpy bumpy humpy lumpy! You made me wakey makey shakey quakey! You made me moody poody "
      "rudey dudey!"}},
}};

// The process stops here, as if killed: nothing is saved and no farewell is said.
void EndAtOnce() {
  Svc().system->EndProcess(0);
}

void AskToSkipStart(MsgAnswer answer) {
  if (answer == MsgAnswer::Yes) {
    ShowMessage("Thanks a lot mate! I'll see you next time around!", "", MsgButtons::Ok,
                MsgIcon::Information);
    return EndAtOnce();
  }
  ShowMessage(
      "Oh ok then, if I must, but be warned! I'm gonna win like you never saw before! "
      "Muhahahahahahahahahaha!",
      "Well then ...", MsgButtons::Ok, MsgIcon::Information);
}

void OfferOfflineGame(MsgAnswer answer) {
  if (answer == MsgAnswer::Yes) {
    ShowMessage("Aw! How sweet! Thanks mate! Muhahahah!");
    StartOfflineGame();
  } else {
    ShowMessage("Awwwe! Aw oh ok then I suppose you can play with your friend ...");
  }
}

void FollowUp(RemarkFollowUp followUp, MsgAnswer answer) {
  switch (followUp) {
    case RemarkFollowUp::None:
      return;
    case RemarkFollowUp::EndAtOnce:
      return EndAtOnce();
    case RemarkFollowUp::AskToSkipStart:
      return AskToSkipStart(answer);
    case RemarkFollowUp::OfferOfflineGame:
      return OfferOfflineGame(answer);
    case RemarkFollowUp::ExitAgain:
      return ExitProgram();
  }
}

MsgAnswer Show(const RemarkCell& cell) {
  const std::string line(cell.line);
  const std::string title(cell.title);
  switch (cell.box) {
    case RemarkBox::Plain:
      return ShowMessage(line);
    case RemarkBox::Information:
      return ShowMessage(line, title, MsgButtons::Ok, MsgIcon::Information);
    case RemarkBox::Question:
      return ShowMessage(line, title, MsgButtons::YesNo, MsgIcon::Question);
  }
  return MsgAnswer::Ok;
}

const RemarkCell* FindRemark(int32_t situation, int32_t roll) {
  const auto* cell = std::find_if(std::begin(kRemarks), std::end(kRemarks), [&](const RemarkCell& c) {
    return c.situation == situation && c.roll == roll;
  });
  return cell == std::end(kRemarks) ? nullptr : cell;
}

std::string_view HourLine(int32_t hour, int32_t roll) {
  if (roll < kFirstHourLineRoll) return "";
  for (const HourRow& row : kHourRows) {
    if (hour >= row.firstHour && hour <= row.lastHour) return row.lines[roll - kFirstHourLineRoll];
  }
  return "";
}

}  // namespace

std::span<const RemarkCell> RemarkTable() {
  return kRemarks;
}

int32_t ComputerRemark(int32_t situation) {
  const int32_t roll = RandomBetween(kFirstRoll, kLastRoll);
  const RemarkCell* cell = FindRemark(situation, roll);
  if (cell == nullptr) return roll;
  FollowUp(cell->followUp, Show(*cell));
  return roll;
}

void HourOfDayRemark() {
  const int32_t roll = RandomBetween(kFirstHourRoll, kLastRoll);
  const std::string_view line = HourLine(Svc().system->Now().hour, roll);
  if (line.empty()) return;
  ShowMessage(std::string(line));
  EndAtOnce();
}

}  // namespace gv
