#include "platform/linux/AlSound.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gv {
namespace {

constexpr int32_t kSilentVolume = -10000;
constexpr int32_t kFullPan = 10000;
constexpr int32_t kMinBufferMs = 50;
constexpr int32_t kMaxBufferMs = 1000;
// Where OpenAL places the two channels of a centred stereo sound, to the left and to the right.
constexpr float kStereoSpread = std::numbers::pi_v<float> / 6;
constexpr float kQuarterTurn = std::numbers::pi_v<float> / 2;

// A pan of p hundredths of a decibel lowers the far channel by |p|/100 dB and leaves the near one at
// full level. OpenAL pans by direction, so the pan becomes the direction whose two channel levels
// have that ratio: 0 straight ahead, +-10000 fully right or left (angles clockwise, in radians).
float DirectionOf(int32_t pan) {
  const int32_t clamped = std::clamp(pan, -kFullPan, kFullPan);
  const float left = AlGainOf(-std::max(clamped, 0));
  const float right = AlGainOf(std::min(clamped, 0));
  return 2.0f * std::atan2(right, left) - kQuarterTurn;
}

ALenum FormatOf(int32_t channels) {
  return channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
}

ALsizei BytesOf(size_t frames, int32_t channels) {
  return static_cast<ALsizei>(frames * static_cast<size_t>(channels) * sizeof(int16_t));
}

}  // namespace

float AlGainOf(int32_t volume) {
  if (volume <= kSilentVolume) return 0.0f;
  return std::pow(10.0f, static_cast<float>(std::min(volume, 0)) / 2000.0f);
}

AlSound::AlSound(ALuint source, const SoundFormat& format)
    : source_(source), format_(format), pitch_(format.sampleRate) {
  alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
  SetPan(0);
}

AlSound::~AlSound() {
  alDeleteSources(1, &source_);
}

void AlSound::CopySettings(const AlSound& from) {
  SetVolume(from.volume_);
  SetPan(from.pan_);
  SetPitch(from.pitch_);
}

void AlSound::SetVolume(int32_t volume) {
  volume_ = volume;
  alSourcef(source_, AL_GAIN, AlGainOf(volume));
}

void AlSound::SetPan(int32_t pan) {
  pan_ = pan;
  const float direction = DirectionOf(pan);
  if (format_.channels == 1) {
    alSource3f(source_, AL_POSITION, std::sin(direction), 0.0f, -std::cos(direction));
    return;
  }
  // A stereo sound keeps its width in the middle and narrows towards the side it is panned to, both
  // channels meeting at the side at full pan. OpenAL counts these angles anticlockwise.
  const float towards = std::abs(direction) / kQuarterTurn;
  const float left = -kStereoSpread + towards * (direction + kStereoSpread);
  const float right = kStereoSpread + towards * (direction - kStereoSpread);
  const std::array<ALfloat, 2> angles = {-left, -right};
  alSourcefv(source_, AL_STEREO_ANGLES, angles.data());
}

void AlSound::SetPitch(int32_t pitch) {
  pitch_ = pitch;
  alSourcef(source_, AL_PITCH, static_cast<float>(pitch) / static_cast<float>(format_.sampleRate));
}

void AlSound::Pause() {
  if (state_ != State::kPlaying) return;
  alSourcePause(source_);
  state_ = State::kPaused;
}

ALint AlSound::SourceState() const {
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state;
}

ALint AlSound::SourceOffset() const {
  ALint offset = 0;
  alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

// Static sounds.

std::unique_ptr<StaticSound> StaticSound::Create(const std::vector<int16_t>& samples,
                                                 const SoundFormat& format) {
  ALuint id = 0;
  alGetError();
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  auto buffer = std::make_shared<AlBuffer>(id);
  const size_t frames = samples.size() / static_cast<size_t>(format.channels);
  alBufferData(id, FormatOf(format.channels), samples.data(), BytesOf(frames, format.channels),
               format.sampleRate);
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  SoundFormat actual = format;
  actual.frames = static_cast<int64_t>(frames);
  return std::unique_ptr<StaticSound>(new StaticSound(source, std::move(buffer), actual));
}

StaticSound::StaticSound(ALuint source, std::shared_ptr<AlBuffer> buffer, const SoundFormat& format)
    : AlSound(source, format), buffer_(std::move(buffer)) {
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_->Id()));
}

std::unique_ptr<StaticSound> StaticSound::Clone() const {
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  std::unique_ptr<StaticSound> clone(new StaticSound(source, buffer_, format_));
  clone->CopySettings(*this);
  return clone;
}

StaticSound::~StaticSound() {
  // The shared buffer can only be freed once no source holds it.
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
}

void StaticSound::SetLoop(bool loop) {
  AlSound::SetLoop(loop);
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void StaticSound::Play() {
  if (state_ == State::kPlaying) return;
  alSourcePlay(source_);
  state_ = State::kPlaying;
}

void StaticSound::Stop() {
  alSourceStop(source_);
  Ended();
}

bool StaticSound::FinishedByItself() {
  return state_ == State::kPlaying && SourceState() == AL_STOPPED;
}

void StaticSound::Ended() {
  alSourceRewind(source_);
  state_ = State::kStopped;
  restPosition_ = 0;
}

int64_t StaticSound::Position() {
  return state_ == State::kStopped ? restPosition_ : SourceOffset();
}

void StaticSound::SetPosition(int64_t frame) {
  // A stopped source keeps the offset and starts from it when played.
  alSourcei(source_, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
  if (state_ == State::kStopped) restPosition_ = frame;
}

// Streams.

std::unique_ptr<StreamSound> StreamSound::Create(std::unique_ptr<SoundDecoder> decoder, int32_t bufferMs) {
  std::array<ALuint, kBuffers> buffers{};
  ALuint source = 0;
  alGetError();
  alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
  if (alGetError() != AL_NO_ERROR) return nullptr;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    return nullptr;
  }
  return std::unique_ptr<StreamSound>(new StreamSound(source, buffers, std::move(decoder), bufferMs));
}

StreamSound::StreamSound(ALuint source, std::array<ALuint, kBuffers> buffers,
                         std::unique_ptr<SoundDecoder> decoder, int32_t bufferMs)
    : AlSound(source, decoder->Format()),
      decoder_(std::move(decoder)),
      buffers_(buffers),
      free_(buffers.begin(), buffers.end()),
      framesPerBuffer_(static_cast<size_t>(format_.sampleRate) *
                       static_cast<size_t>(std::clamp(bufferMs, kMinBufferMs, kMaxBufferMs)) / 1000) {
  scratch_.resize(framesPerBuffer_ * static_cast<size_t>(format_.channels));
}

StreamSound::~StreamSound() {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

void StreamSound::Rewind(int64_t frame) {
  alSourceStop(source_);
  alSourcei(source_, AL_BUFFER, 0);
  queued_.clear();
  free_.assign(buffers_.begin(), buffers_.end());
  decoder_->Seek(frame);
  decodeCursor_ = frame;
  exhausted_ = false;
  restPosition_ = frame;
  state_ = State::kStopped;
}

// Decodes the next buffer's worth into scratch_; a looping stream runs on from its start without a gap.
size_t StreamSound::Decode() {
  const auto channels = static_cast<size_t>(format_.channels);
  size_t done = 0;
  bool wrapped = false;
  while (done < framesPerBuffer_) {
    const size_t got = decoder_->Read(scratch_.data() + done * channels, framesPerBuffer_ - done);
    done += got;
    decodeCursor_ += static_cast<int64_t>(got);
    if (done == framesPerBuffer_) break;
    // A second wrap with nothing read would spin for ever on a decoder that gives no frames.
    if (!Loop() || (wrapped && got == 0) || !decoder_->Seek(0)) {
      exhausted_ = !Loop() || got == 0;
      break;
    }
    wrapped = true;
    decodeCursor_ = 0;
  }
  return done;
}

void StreamSound::Fill() {
  while (!free_.empty() && !exhausted_) {
    const int64_t start = decodeCursor_ % format_.frames;
    const size_t frames = Decode();
    if (frames == 0) {
      exhausted_ = true;
      break;
    }
    const ALuint buffer = free_.back();
    free_.pop_back();
    alBufferData(buffer, FormatOf(format_.channels), scratch_.data(), BytesOf(frames, format_.channels),
                 format_.sampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_.push_back({buffer, start});
  }
}

void StreamSound::UnqueuePlayed() {
  ALint processed = 0;
  alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0 && !queued_.empty(); --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(source_, 1, &buffer);
    queued_.pop_front();
    free_.push_back(buffer);
  }
}

void StreamSound::Play() {
  if (state_ == State::kPlaying) return;
  if (state_ == State::kStopped) Fill();
  alSourcePlay(source_);
  state_ = State::kPlaying;
}

void StreamSound::Stop() {
  Rewind(0);
}

void StreamSound::Prebuffer() {
  if (state_ == State::kStopped) Fill();
}

bool StreamSound::FinishedByItself() {
  return state_ == State::kPlaying && exhausted_ && !Loop() && SourceState() == AL_STOPPED;
}

void StreamSound::Service() {
  if (exhausted_ && Loop()) {
    // Looping was switched on after the end had been reached: carry on from the start.
    exhausted_ = !decoder_->Seek(0);
    decodeCursor_ = 0;
  }
  UnqueuePlayed();
  Fill();
  // The queue ran dry before we refilled it: start again from what is queued now.
  if (SourceState() != AL_PLAYING && !queued_.empty()) alSourcePlay(source_);
}

int64_t StreamSound::Position() {
  if (state_ == State::kStopped || queued_.empty()) return restPosition_;
  return (queued_.front().start + SourceOffset()) % format_.frames;
}

void StreamSound::SetPosition(int64_t frame) {
  const State before = state_;
  Rewind(frame);
  if (before == State::kStopped) return;
  Fill();
  if (before == State::kPlaying) alSourcePlay(source_);
  state_ = before;
}

}  // namespace gv
