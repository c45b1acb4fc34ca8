#pragma once

class SoundPlayer;
struct KeptSettings;
struct TTask;

// Plays the sound a task names: the desktop's event sound for "<< Default >>", the favourite
// sound of the settings, or its own file (the event sound when the file is gone). Heard when
// the task falls due and again while its reminder goes unanswered.
class TaskSound {
public:
    // Without a player (tests of other parts) nothing is heard.
    TaskSound(SoundPlayer* player, const KeptSettings& kept) : FPlayer(player), FKept(kept) {}

    // One task's sound at a time: what an earlier one still plays ends here. A task without a
    // sound plays nothing.
    void Play(const TTask& task) const;

private:
    SoundPlayer* FPlayer;
    const KeptSettings& FKept;
};
