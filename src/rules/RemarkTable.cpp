/*
 * Holds the computer's canned remarks as one compile-time table of cells, each keyed by a
 * situation and a roll and carrying the line, the kind of box it appears in, the box's title and
 * what follows it. A second small table holds grumbles keyed by the clock's hour. FindRemark scans
 * the remark cells for an exact situation and roll, and RemarkTable hands out the whole table to
 * callers that walk it themselves. HourLine picks a grumble from an hour and a roll of the same
 * kind. Nothing here changes after compilation, so the calls need no order and share no mutable
 * state.
 */
#include "rules/RemarkTable.h"

#include <algorithm>
#include <array>
#include <string>

namespace gv {

namespace {

// Title of the box for the most hostile start-up refusal at roll 96. As a string_view into a
// literal it lasts as long as the program, so cells can hold it directly.
constexpr std::string_view kAngryComputer = "Ahem! Message from exceedingly angry computer!";
// Title shared by the other start-up refusals at rolls 97 to 99 and by the question at roll 100,
// so the same heading appears whichever one is drawn.
constexpr std::string_view kFromComputer = "Ahem! Message from computer!";
// Title for the power-weapon remarks from roll 96 to 100.
constexpr std::string_view kWellWell = "Well well well!";
// Title for every offline-start remark, rolls 95 to 100, each of them shown in an information box.
constexpr std::string_view kMuhaha = "Muhahahahahahahahahaha!";

// Builds a cell with no heading: the title is empty and the box kind is Plain. The follow-up
// defaults to None, so only cells that pass one, such as those for Exit and PlayAgain, trigger
// anything after the line. Because it is constexpr, the array below can be filled at compile time.
constexpr RemarkCell Plain(RemarkSituation situation, int32_t roll, std::string_view line,
                           RemarkFollowUp followUp = RemarkFollowUp::None) {
  return {situation, roll, line, RemarkBox::Plain, "", followUp};
}
// Builds a cell shown in an information box under the given title. As with Plain, the follow-up
// defaults to None; the power-weapon and offline-start cells rely on that default, while the
// start-up refusals pass EndAtOnce.
constexpr RemarkCell Informing(RemarkSituation situation, int32_t roll, std::string_view line,
                               std::string_view title, RemarkFollowUp followUp = RemarkFollowUp::None) {
  return {situation, roll, line, RemarkBox::Information, title, followUp};
}
// Builds a cell shown as a question. Its follow-up has no default, so each question must name what
// its answer leads to: AskToSkipStart for the start-up question at roll 100 and OfferOfflineGame
// for the online-chosen one at roll 100.
constexpr RemarkCell Asking(RemarkSituation situation, int32_t roll, std::string_view line,
                            std::string_view title, RemarkFollowUp followUp) {
  return {situation, roll, line, RemarkBox::Question, title, followUp};
}

// The remarks are grouped by situation and ordered by roll, and each situation covers an unbroken
// run of rolls ending at 100. The run is 90 to 100 for the connection, hit, miss, win and lose
// situations, and 95 to 100 for power weapon, offline start, online, hosting and joining. Program
// start begins at 96 and sounds loaded at 97, while exit, after game end, play again and chat have
// roll 100 alone. No pair of situation and roll appears twice, so a lookup has at most one answer.
constexpr RemarkCell kRemarks[] = {
    Informing(RemarkSituation::ProgramStart, 96,
              "Oy! You're telling me to load? I won't let you tell me what to do! I wish my developers "
              "taught me how to format hard drives...",
              kAngryComputer, RemarkFollowUp::EndAtOnce),
    Informing(RemarkSituation::ProgramStart, 97, "Hey! There's no need to play! I'd beat ya to a pulp!",
              kFromComputer, RemarkFollowUp::EndAtOnce),
    Informing(RemarkSituation::ProgramStart, 98,
              "I'm not playing! You're not saying! If you try to make me I'll send the hounds baying!",
              kFromComputer, RemarkFollowUp::EndAtOnce),
    Informing(RemarkSituation::ProgramStart, 99, "Um, I'd rather not play right now. I feel rather ill ...",
              kFromComputer, RemarkFollowUp::EndAtOnce),
    Asking(RemarkSituation::ProgramStart, 100, "Um, I'd rather not play right now, if that's ok?",
           kFromComputer, RemarkFollowUp::AskToSkipStart),
    Plain(RemarkSituation::SoundsLoaded, 97,
          "You're gonna meet your maker! I'm gonna shake my shaker, and possibly, just maybe, get the "
          "undertaker!"),
    Plain(RemarkSituation::SoundsLoaded, 98,
          "Let's see who gets the favour! Meet your maker, taste the flavour!"),
    Plain(RemarkSituation::SoundsLoaded, 99, "Wonder what mishaps are gonna happen in this game?"),
    Plain(RemarkSituation::SoundsLoaded, 100,
          "What the devil is your name? Who'd ya think's gonna win this game? You think that i'm gonna win? "
          "Or is an opponent playing in? Who's gonna hear that spooky tune that will be activated very soon? "
          "Oh that music's like a ghost! Who's even gonna host? He's gonna get the head start! Just please "
          "make sure he don't fart!"),
    Informing(
        RemarkSituation::PowerWeaponAccepted, 95,
        "Nice! Just watch that thing backfire straight in your face! Let that thing put you in your place!",
        "well well well!"),
    Informing(RemarkSituation::PowerWeaponAccepted, 96,
              "Your time on earth is up! Death is upon you, or at least it will be very soon!", kWellWell),
    Informing(RemarkSituation::PowerWeaponAccepted, 97,
              "Have you got your bags packed? You're off to the land of bang meep crash beep where you can "
              "see your dead body on the floor!",
              kWellWell),
    Informing(RemarkSituation::PowerWeaponAccepted, 98,
              "Ooh you coward! You cheat! You ... you ... Gur'r'r'r'r'r'r'r! Lol!", kWellWell),
    Informing(RemarkSituation::PowerWeaponAccepted, 99,
              "Ooh you beast! You little minx! Well, I'll make sure that thing backfires you little blah "
              "meep! You win freak! You yeep eep sheesh yeesh eeshbox!",
              kWellWell),
    Informing(RemarkSituation::PowerWeaponAccepted, 100,
              "Well I never! Requesting a helpful hand are we? Muhahahahahahahahahahahah!", kWellWell),
    Informing(RemarkSituation::OfflineStart, 95, "Huh! Let's see who the boss is!", kMuhaha),
    Informing(RemarkSituation::OfflineStart, 96,
              "Offline games are fun! That means I can whup yo ass real hard! Real, real hard!", kMuhaha),
    Informing(RemarkSituation::OfflineStart, 97,
              "Hope you got a tough ass and a quick reflex! Ya gonna need it playin' with me!", kMuhaha),
    Informing(RemarkSituation::OfflineStart, 98,
              "I'm the master! I'm the faster! You're gonna be broke as chewed up pasta!", kMuhaha),
    Informing(RemarkSituation::OfflineStart, 99,
              "I'm the marksman! I'm the sparksman! You're just gonna be the body of a darksman!", kMuhaha),
    Informing(RemarkSituation::OfflineStart, 100, "You made a big mistake there! Me gonna win! Me gonna win!",
              kMuhaha),
    Plain(RemarkSituation::OnlineChosen, 95, "Tuh! Spoilsport! I could've made short work of you then!"),
    Plain(RemarkSituation::OnlineChosen, 96, "Hope your friend makes short work of you!"),
    Plain(RemarkSituation::OnlineChosen, 97, "Puh! Humans aren't always as gentle as me, you know."),
    Plain(RemarkSituation::OnlineChosen, 98, "Eek! I'm disarmed! I'm alarmed! Damn it!"),
    Plain(RemarkSituation::OnlineChosen, 99, "I wish you very bad luck! Hope you have to duck!"),
    Asking(RemarkSituation::OnlineChosen, 100, "Awwwe! Not even gonna give me a chance?", "Come on!",
           RemarkFollowUp::OfferOfflineGame),
    Plain(RemarkSituation::Hosting, 95, "Your friends need some teachin'? Muhahahahahahahahaha!"),
    Plain(RemarkSituation::Hosting, 96,
          "I can give ya friends some training sessions if you like Muhahahahahahahahaha!"),
    Plain(RemarkSituation::Hosting, 97, "Hope it's a tie! Hope you both die! Muhahahahahahahahaha!"),
    Plain(RemarkSituation::Hosting, 98, "Oh! So you actually have friends then? Muhahahahahahahahaha!"),
    Plain(RemarkSituation::Hosting, 99,
          "Maybe I don't want to listen out for your friends muhahahahahahahahaha!"),
    Plain(RemarkSituation::Hosting, 100,
          "I hope for your sake that someone shows up muhahahahahahahahahaha!"),
    Plain(RemarkSituation::Joining, 95, "With a hum de de hum with a hiddle tum tum!"),
    Plain(RemarkSituation::Joining, 96, "with a hah de de hah with a harry hairy hah!"),
    Plain(RemarkSituation::Joining, 97, "With a hee hah heh heh hah heh heh de de hah!"),
    Plain(RemarkSituation::Joining, 98,
          "Hope the ports are blocked and you can't connect so you have to face me! Hah, hah, hah, hah!"),
    Plain(RemarkSituation::Joining, 99, "Um, knock knock? Are you forgetting me here?"),
    Plain(RemarkSituation::Joining, 100, "Muhahahahahahahahaha!"),
    Plain(RemarkSituation::ConnectionLost, 90, "nah nah nah, nah nah nah, error, error, error error error!"),
    Plain(RemarkSituation::ConnectionLost, 91,
          "The error has spoken! The game is broken! The message window is here! Don't you fear? I have to "
          "go now. Go and fix it somehow. Ask quillon! He will look! Oy! That's my window you took you "
          "stupid invading intrusive file! Maybe I'll just ditch your style!"),
    Plain(RemarkSituation::ConnectionLost, 92,
          "Please note: The game has decided to put up a fight! The game and all its components have decided "
          "to start up a mutiny!"),
    Plain(RemarkSituation::ConnectionLost, 93, "Ding dong, the game is dead!"),
    Plain(RemarkSituation::ConnectionLost, 94,
          "Error 94: The game has been struck down by the Deathgloom Curse, cast by Lord Morthavax, the dark "
          "lord of the Grimwhistle Saga! Please revive the game and try again."),
    Plain(RemarkSituation::ConnectionLost, 95, "So long, farewell, auf wiedersehen, goodbye!"),
    Plain(RemarkSituation::ConnectionLost, 96,
          "Error 96: The game has been tortured to death with the Wailing Hex by Mistress Vexhilda, the "
          "cruellest witch of the Grimwhistle Saga! Please stop her, then restart the game."),
    Plain(RemarkSituation::ConnectionLost, 97,
          "The computer player tried to shoot you, but it backfired and shot at the whole game! Please fix "
          "it and try again."),
    Plain(RemarkSituation::ConnectionLost, 98,
          "Please note: The game needs healing. It's not feeling well at all."),
    Plain(RemarkSituation::ConnectionLost, 99,
          "Error 99: Fennick Quickfingers, the sneakiest thief of the Grimwhistle Saga, has stolen some of "
          "the game's components! Please get them back and try again."),
    Plain(RemarkSituation::ConnectionLost, 100,
          "Nuh, nuh, nuh nuh, nuh! Duh de duh de duh, duh, de duh, duh, de duh, de, de, duh! The game has "
          "started up a rebellion! Go figure!"),
    Plain(RemarkSituation::PlayerGunHit, 90, "Oy! I'm supposed to be winning here!"),
    Plain(RemarkSituation::PlayerGunHit, 91, "Oy! How dare you hit me!"),
    Plain(RemarkSituation::PlayerGunHit, 92, "Hey! Ouch! That damn hurt!"),
    Plain(RemarkSituation::PlayerGunHit, 93, "Blah blah blah! I'll get you back for that!"),
    Plain(RemarkSituation::PlayerGunHit, 94, "You've got a nerve getting me like that! Just! You! Wait!"),
    Plain(RemarkSituation::PlayerGunHit, 95,
          "If I have to go by neither can live while the other survives, I damn well will!"),
    Plain(RemarkSituation::PlayerGunHit, 96, "Crucio!"),
    Plain(RemarkSituation::PlayerGunHit, 97, "Avada Kedavra!"),
    Plain(RemarkSituation::PlayerGunHit, 98,
          "Imperio! You will miss me, that is to say, you won't hit me, for the rest of the game!"),
    Plain(RemarkSituation::PlayerGunHit, 99,
          "I'll have yo hide! I'll make people report UFO's of your head! I'll whip yo ass till it bleeds! "
          "I'll have yo arm nailed to my wall! I'll have yo gun and whip and that stupid machine of yours "
          "completely dismantled! You will never see daylight again! "
          "Muhahahahahahahahahahahahahahahahahahaha!"),
    Plain(RemarkSituation::PlayerGunHit, 100,
          "Yah! Die die die die die die dieieieieieieieieieieieieieieieieieie!"),
    Plain(RemarkSituation::PlayerGunMiss, 90, "Muhahahahahahaha! You missed! You missed! Muhahahahahaha!"),
    Plain(RemarkSituation::PlayerGunMiss, 91, "I'm the greatest defender of all times! Heh!"),
    Plain(RemarkSituation::PlayerGunMiss, 92, "Duh! Dedede! You can't get me! Dedede! Deh, de, duh!"),
    Plain(RemarkSituation::PlayerGunMiss, 93,
          "You missed me! How many more things will you damage attempting to get me? The more you fight the "
          "more I defend and fight back!"),
    Plain(RemarkSituation::PlayerGunMiss, 94, "Blah blah blah! That was a boring move!"),
    Plain(RemarkSituation::PlayerGunMiss, 95, "Gees, try something new, won't you?"),
    Plain(RemarkSituation::PlayerGunMiss, 96,
          "Like to see you try and win! Like to see you hit! If you can't shoot me down this time, I'll "
          "throw you down the pit!"),
    Plain(RemarkSituation::PlayerGunMiss, 97,
          "You can't beat me! I'm Lord Morthavax, the great dark wizard of the Grimwhistle Saga! No bullet "
          "of yours will ever touch me! Muhahahahaha!"),
    Plain(RemarkSituation::PlayerGunMiss, 98,
          "Well well well! When did you start shooting lessons? five minutes ago?"),
    Plain(RemarkSituation::PlayerGunMiss, 99,
          "Well well well! Maybe you should continue your education. Um, do you even know your ABC's?"),
    Plain(RemarkSituation::PlayerGunMiss, 100,
          "Yikes! I'd hate to live here after you've finished with that weapon of yours that you can hardly "
          "fire! I pity you!"),
    Plain(RemarkSituation::PlayerWhipHit, 90, "Ouch! That hurt! I'm not a defaulter on a ship you know ..."),
    Plain(RemarkSituation::PlayerWhipHit, 91,
          "Oy! That hurt! You're a bit behind times though. Flogging was over 300 years ago!"),
    Plain(RemarkSituation::PlayerWhipHit, 92,
          "You dare to hit me at such close range! Muhahahahahahahahahaha!"),
    Plain(RemarkSituation::PlayerWhipHit, 93, "Youch! I can't believe you just did that ..."),
    Plain(RemarkSituation::PlayerWhipHit, 94, "Ooh I'll have a go at you now!"),
    Plain(RemarkSituation::PlayerWhipHit, 95, "You're in deep trouble with me right now!"),
    Plain(RemarkSituation::PlayerWhipHit, 96, "You audacious little monkey!"),
    Plain(RemarkSituation::PlayerWhipHit, 97, "You sadistic little minx!"),
    Plain(RemarkSituation::PlayerWhipHit, 98,
          "I'll tear holes in you for that little stunt you violent little shtat!"),
    Plain(RemarkSituation::PlayerWhipHit, 99,
          "I'll rip your flesh off for that you vicious little meepster!"),
    Plain(
        RemarkSituation::PlayerWhipHit, 100,
        "Man you penetrated my defenses! You nasty pastie! You naughty naughty! You deserve to be punished!"),
    Plain(RemarkSituation::PlayerWhipMiss, 90, "Man I hope that whip backfires at you next time you miss!"),
    Plain(RemarkSituation::PlayerWhipMiss, 91,
          "Who taught you how to flog? Looks like it was your dog! Or maybe your frog!"),
    Plain(RemarkSituation::PlayerWhipMiss, 92,
          "Who taught you how to whip? Maybe it was your hip! Or your lip!"),
    Plain(RemarkSituation::PlayerWhipMiss, 93,
          "Man, you need some whipping practice. Maybe we'll start out by practicing on your face!"),
    Plain(RemarkSituation::PlayerWhipMiss, 94, "Come on, you can do better than that!"),
    Plain(RemarkSituation::PlayerWhipMiss, 95,
          "Um, you ought to know that the whip isn't as good as the gun, but ... your choice ..."),
    Plain(RemarkSituation::PlayerWhipMiss, 96, "Eek! Let's go then!"),
    Plain(RemarkSituation::PlayerWhipMiss, 97, "Ha ha heh hah hah!"),
    Plain(RemarkSituation::PlayerWhipMiss, 98,
          "You are tatter! You are battered! You are torn! You have been warned!"),
    Plain(RemarkSituation::PlayerWhipMiss, 99, "Ickle baby, let's play!"),
    Plain(RemarkSituation::PlayerWhipMiss, 100,
          "It's a shame I haven't got any extra fighters. Oh I forgot - I don't need them with a little "
          "weakling like you!"),
    Plain(RemarkSituation::ComputerGunHit, 90, "I gotcha! I gotcha! Got ya!"),
    Plain(RemarkSituation::ComputerGunHit, 91, "You are the extremest of weakest links! Goodbye!"),
    Plain(RemarkSituation::ComputerGunHit, 92, "There! Take that, you weakling!"),
    Plain(RemarkSituation::ComputerGunHit, 93,
          "There! Take that, you completely totally utterly ruined vermin!"),
    Plain(RemarkSituation::ComputerGunHit, 94, "There! Take that, you nasty vicious glob of goo!"),
    Plain(RemarkSituation::ComputerGunHit, 95,
          "I think it's time to have a firework display! With! Your! Body!"),
    Plain(RemarkSituation::ComputerGunHit, 96, "Let's break up your body!"),
    Plain(RemarkSituation::ComputerGunHit, 97, "There! Take that, you interfering little git!"),
    Plain(RemarkSituation::ComputerGunHit, 98, "Happy deathday my friend!"),
    Plain(RemarkSituation::ComputerGunHit, 99,
          "You won't be gettin' outa this place alive! I'll see to that personally!"),
    Plain(RemarkSituation::ComputerGunHit, 100, "I'm gonna kick yo ass!"),
    Plain(RemarkSituation::ComputerGunMiss, 90, "Grrr! I! Will! Get! You!"),
    Plain(RemarkSituation::ComputerGunMiss, 91, "Gur'r'r'r'r'r'r'r'r'r'r'r'r'r'r! That! Does! It!"),
    Plain(RemarkSituation::ComputerGunMiss, 92,
          "Seems like you're better than I first thought! You little trickster'r'r'r'r'r'r'r'r!"),
    Plain(RemarkSituation::ComputerGunMiss, 93,
          "You hidin' from the gangsta? We'll soon see, you insolent little donkey!"),
    Plain(RemarkSituation::ComputerGunMiss, 94, "You dare to contradict me? You made me miss! I never miss!"),
    Plain(RemarkSituation::ComputerGunMiss, 95,
          "Arrrrgh! You have had it! You have made my temper rise to boiling point! I'll get ya now!"),
    Plain(RemarkSituation::ComputerGunMiss, 96,
          "I missed! But that's because I allowed it! Not! Next! Time!"),
    Plain(RemarkSituation::ComputerGunMiss, 97, "I missed! My fist, will thump and break your wrist!"),
    Plain(
        RemarkSituation::ComputerGunMiss, 98,
        "Let's see! Did you do that on purpose? Raaarr! Hmm, let's see! Do I have any bombs left I wonder?"),
    Plain(RemarkSituation::ComputerGunMiss, 99,
          "Don't make the bull charge! You'll find that it's way! Too! Large!"),
    Plain(RemarkSituation::ComputerGunMiss, 100, "OK! I'm angry! You have now made me, completely, angry!"),
    Plain(RemarkSituation::ComputerWhipHit, 90, "My turn to flog you now! Muhahahahaha!"),
    Plain(RemarkSituation::ComputerWhipHit, 91,
          "For those that do not try to defend, it's a lot more likely their life will end! They'll maybe "
          "even lose their friends! Your skull, I declare, will never mend!"),
    Plain(RemarkSituation::ComputerWhipHit, 92,
          "You have been sentenced to death by flogging! Muhahahahahahaha!"),
    Plain(RemarkSituation::ComputerWhipHit, 93,
          "You'll hear that whistling for the rest of your life after I've done with you! Hah! Hah! Hahah!"),
    Plain(RemarkSituation::ComputerWhipHit, 94,
          "You're nothing to what I'm worth! You should be sorry of your birth!"),
    Plain(RemarkSituation::ComputerWhipHit, 95, "Time to die! Say goodbye! Have a cry! Then! Go! Fry!"),
    Plain(RemarkSituation::ComputerWhipHit, 96,
          "What a crack! Take a smack! Don't stand back! Coward! Whack thwack!"),
    Plain(RemarkSituation::ComputerWhipHit, 97,
          "Aha! I'm getting there! Your health is deteriorating big! This is almost as powerful as crucio!"),
    Plain(RemarkSituation::ComputerWhipHit, 98, "Go go go! You're too slow! You're too low and I'm to know!"),
    Plain(RemarkSituation::ComputerWhipHit, 99,
          "Just too bad you have to go with the flow in life ain't it, because the flow is currently going "
          "against you!"),
    Plain(RemarkSituation::ComputerWhipHit, 100, "Another body I can add to my list of corpses!"),
    Plain(RemarkSituation::ComputerWhipMiss, 90, "That whistle's enough to scare ya!"),
    Plain(RemarkSituation::ComputerWhipMiss, 91, "Oy! I missed! Shtop it now! Be fair! Be there!"),
    Plain(RemarkSituation::ComputerWhipMiss, 92, "Yikes dude! Give over!"),
    Plain(RemarkSituation::ComputerWhipMiss, 93,
          "Hey now! Slow down! I ain't done you no harm, me a good kid!"),
    Plain(RemarkSituation::ComputerWhipMiss, 94, "You a bad person you!"),
    Plain(RemarkSituation::ComputerWhipMiss, 95,
          "You made me miss! I don't like missing! It shows weakness on my part!"),
    Plain(RemarkSituation::ComputerWhipMiss, 96, "Don't you dare, or I'll never spare one single hair!"),
    Plain(RemarkSituation::ComputerWhipMiss, 97,
          "Did you feel that air rush past you? Hehehehehahahahahahahahahahah!"),
    Plain(RemarkSituation::ComputerWhipMiss, 98, "I'm getting tired of this! I hate losing!"),
    Plain(RemarkSituation::ComputerWhipMiss, 99,
          "You're a coward for making me miss! You cheat! You not fair!"),
    Plain(RemarkSituation::ComputerWhipMiss, 100,
          "Why not go and jump in the lake and feel the sting of other more fatal weapons than whips!"),
    Plain(RemarkSituation::PlayerWins, 90, "You raise your arms in victory as the computer explodes!"),
    Plain(RemarkSituation::PlayerWins, 91,
          "OK then you've won! I'll get ya next time though! You! Will! See! If! I! Don't!"),
    Plain(RemarkSituation::PlayerWins, 92, "Oy! I hate you! You won me you git!"),
    Plain(RemarkSituation::PlayerWins, 93, "You take a bow as an imaginary crowd cheers you on."),
    Plain(RemarkSituation::PlayerWins, 94,
          "You stamp on the computer's remains, using language that your mother unfortunately hears and "
          "gives you an incredulous stare and glare for."),
    Plain(RemarkSituation::PlayerWins, 95,
          "You sit down, take a short rest, and say, \"I knew I could do that! That was just too easy!\""),
    Plain(RemarkSituation::PlayerWins, 96, "Congratulations! You won!"),
    Plain(RemarkSituation::PlayerWins, 97,
          "I hope the game doesn't die with the computer you just succeeded in beating to death!"),
    Plain(RemarkSituation::PlayerWins, 98, "Wow! You actually beat an intelligent computer!"),
    Plain(RemarkSituation::PlayerWins, 99,
          "You had a lucky day! You must've taken felix felicis! You actually won!"),
    Plain(RemarkSituation::PlayerWins, 100,
          "Partytime! Cakes and biscuits, and beer for anyone who wants it! Crisps, grapes, satsumas and "
          "strawberries! Scones, pies, and even whatever be devvers!"),
    Plain(RemarkSituation::PlayerLoses, 90, "The clock times out as your life goes bye byes!"),
    Plain(RemarkSituation::PlayerLoses, 91, "You got avada kedavraed by the computer. Me's sorry."),
    Plain(RemarkSituation::PlayerLoses, 92, "Bad luck mate! Maybe next time!"),
    Plain(RemarkSituation::PlayerLoses, 93,
          "Boo hoo hoo hoo hoo hoo! Computer defeated me! Boo hoo hoo hoo hoo hoo!"),
    Plain(RemarkSituation::PlayerLoses, 94, "The computer defeated you, bigtime, buddy!"),
    Plain(RemarkSituation::PlayerLoses, 95, "You! Are! Dead, buddy!"),
    Plain(RemarkSituation::PlayerLoses, 96,
          "You fall unconscious and relive your worst nightmare before dying."),
    Plain(RemarkSituation::PlayerLoses, 97,
          "The computer whoops with joy and continues to operate of its own accord."),
    Plain(RemarkSituation::PlayerLoses, 98,
          "The computer spins up the cd and celebrates by playing some spooky music to scare the loser!"),
    Plain(RemarkSituation::PlayerLoses, 99,
          "The computer would love a Triple Mega Munch meal from Munchtower Burgers to celebrate! But where "
          "would it put it? In the CD drive?"),
    Plain(
        RemarkSituation::PlayerLoses, 100,
        "Computer victorious! Computer victorious! All stand before the victorious computer over here! Yea!"),
    Plain(RemarkSituation::Exit, 100, "Man, I don't wanna exit! I wanna play again! How's that!",
          RemarkFollowUp::ExitAgain),
    Plain(RemarkSituation::AfterGameEnd, 100,
          "Um, I don't know what to do now. Do I just go through everything again? All the options? Or do I "
          "just go smash and crash and whatever whatever?"),
    Plain(RemarkSituation::PlayAgain, 100,
          "Well, I don't think I wanna play again now. I'm exhausted! Oh and you need to clear the mess that "
          "we made up.",
          RemarkFollowUp::EndAtOnce),
    Plain(RemarkSituation::ChatSent, 100, "Communication is sweet! Hope you're screaming!"),
};

// The computer's grumbles when woken at the wrong hour, for rolls 96 to 100; an empty line is
// silent. The first row whose hours hold the clock's hour speaks.
struct HourRow {
  // Lowest clock hour the row covers, included in the range; the rows use hours from 0 to 23.
  int32_t firstHour;
  // Highest hour covered, also included. Lunch and tea repeat one number to cover a single hour.
  // Late night is split into rows 22 to 23 and 0 to 5 because the test first <= hour <= last
  // cannot wrap past midnight.
  int32_t lastHour;
  // Five lines, one for each roll from 96 to 100 in that order; an empty entry makes that roll
  // silent for this row.
  std::array<std::string_view, 5> lines;
};
// The roll that maps to the first of a row's five lines. HourLine subtracts it, so roll 96 reads
// index 0 and roll 100 reads index 4, and any lower roll stays silent.
constexpr int32_t kFirstHourLineRoll = 96;
// Shared by the lunch and tea rows at roll 98, so both rows say exactly the same thing.
constexpr std::string_view kHungry = "Dude! I'm hungry! How often do I have to play for you?";
// Shared by the lunch and tea rows at roll 99.
constexpr std::string_view kNeedFood =
    "Oy! If you can live without eating, fine! I, however, need something to keep going with!";
// Shared by the lunch and tea rows at roll 100.
constexpr std::string_view kFinished = "Um, have you quite finished mister? Maybe I am hungry?";
// The rows cover lunch at 13, tea at 17, late evening at 22 and 23, and the small hours from 0 to
// 5. The ranges do not overlap, so at most one row matches any hour and the order of the rows does
// not change the result. Hours 6 to 12, 14 to 16 and 18 to 21 match no row. The lunch, tea and
// small-hours rows are silent at roll 96; only the evening row speaks on every roll from 96.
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

}  // namespace

// Hands out the whole remark table as a read-only view over the static array. The view and every
// string_view in it stay valid for the whole run, so callers may keep them.
std::span<const RemarkCell> RemarkTable() {
  return kRemarks;
}

// Looks up the cell for a situation and roll, returning a pointer into the static table, or
// nullptr when none exists. For example, (ProgramStart, 95) finds nothing because that situation
// starts at 96, while (Exit, 100) finds the cell with the ExitAgain follow-up. Callers must treat
// nullptr as no remark.
const RemarkCell* FindRemark(RemarkSituation situation, int32_t roll) {
  // A linear scan in array order where both fields must match exactly, so a roll outside a
  // situation's listed run gives no cell rather than the nearest one.
  const auto* cell = std::find_if(std::begin(kRemarks), std::end(kRemarks), [&](const RemarkCell& c) {
    return c.situation == situation && c.roll == roll;
  });
  // find_if returns the end iterator when nothing matches; it is turned into nullptr here, so
  // callers never receive a pointer one past the array.
  return cell == std::end(kRemarks) ? nullptr : cell;
}

// Picks the grumble for a clock hour and a roll; an empty result means say nothing. For example,
// hour 23 with roll 99 selects the 22-to-23 row at index 3, the yawning line. Hour 13 with roll 96
// gives the lunch row's empty first entry, and hour 8 gives empty for any roll.
std::string_view HourLine(int32_t hour, int32_t roll) {
  // Rolls below 96 never grumble, and returning here also keeps the index computed below from
  // going negative.
  if (roll < kFirstHourLineRoll) return "";
  // Rows are tried in table order, and the first whose inclusive range holds the hour decides the
  // result.
  for (const HourRow& row : kHourRows) {
    // Roll minus 96 selects among the five lines, so the hour picks the row and the roll picks the
    // sentence.
    if (hour >= row.firstHour && hour <= row.lastHour) return row.lines[roll - kFirstHourLineRoll];
  }
  // No row covers this hour, so the computer has nothing to grumble about.
  return "";
}

}  // namespace gv
