#include "platform/linux/AlSound.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/linux/AudioStatus.h"

namespace gv {
namespace {

constexpr int32_t kSilentVolume = -10000;
constexpr int32_t kMinBufferMs = 50;
constexpr int32_t kMaxBufferMs = 1000;
constexpr float kFullPan = 10000.0f;
// Room for the boost that brings the near channel of a centred sound up to full level.
constexpr float kMaxSourceGain = 4.0f;
// Where the two channels of a centred stereo sound stand, left and right of straight ahead.
constexpr float kStereoSpreadDegrees = 30.0f;

// A pan of p lowers the far channel by |p| hundredths of a decibel and leaves the near one at full
// level. OpenAL pans by direction instead, so each pan is carried out by the direction that gives that
// difference between the channels, and by a gain that brings the near channel to full level. The
// tables were measured by rendering a tone through OpenAL Soft's loopback device in stereo: the
// direction in degrees off centre, the far channel's attenuation in hundredths of a decibel, and the
// near channel's level. A stereo sound narrows as it moves, its two channels meeting at the direction
// given (levels measured with the same signal in both channels).
struct PanPoint {
  float degrees;
  float attenuation;
  float nearLevel;
};

constexpr std::array<PanPoint, 25> kMonoPanning = {{
    {0.0f, 0.0f, 0.5951f},      {2.5f, 95.5f, 0.6275f},    {5.0f, 191.4f, 0.6595f},
    {7.5f, 288.0f, 0.6907f},    {10.0f, 385.7f, 0.7211f},  {12.5f, 485.0f, 0.7506f},
    {15.0f, 586.2f, 0.7790f},   {17.5f, 689.9f, 0.8062f},  {20.0f, 796.6f, 0.8321f},
    {22.5f, 907.0f, 0.8565f},   {25.0f, 1021.7f, 0.8794f}, {27.5f, 1141.5f, 0.9007f},
    {30.0f, 1267.5f, 0.9203f},  {32.5f, 1400.9f, 0.9381f}, {35.0f, 1543.3f, 0.9540f},
    {37.5f, 1696.5f, 0.9680f},  {40.0f, 1863.2f, 0.9799f}, {42.5f, 2046.8f, 0.9898f},
    {45.0f, 2252.5f, 0.9976f},  {47.5f, 2483.9f, 0.9991f}, {50.0f, 2757.7f, 0.9991f},
    {52.5f, 3097.3f, 0.9991f},  {55.0f, 3551.2f, 0.9991f}, {57.5f, 4270.2f, 0.9991f},
    {60.0f, kFullPan, 0.9991f},
}};

constexpr std::array<PanPoint, 21> kStereoPanning = {{
    {0.0f, 0.0f, 0.9990f},     {2.5f, 1.2f, 1.0070f},     {5.0f, 6.0f, 1.0194f},
    {7.5f, 15.9f, 1.0372f},    {10.0f, 32.2f, 1.0619f},   {12.5f, 64.4f, 1.0945f},
    {15.0f, 114.3f, 1.1363f},  {17.5f, 181.7f, 1.1882f},  {20.0f, 268.6f, 1.2507f},
    {22.5f, 376.9f, 1.3238f},  {25.0f, 508.8f, 1.4066f},  {27.5f, 667.1f, 1.4976f},
    {30.0f, 855.9f, 1.5942f},  {32.5f, 1071.2f, 1.6923f}, {35.0f, 1331.6f, 1.7873f},
    {37.5f, 1654.7f, 1.8729f}, {40.0f, 2074.5f, 1.9427f}, {42.5f, 2668.8f, 1.9896f},
    {45.0f, 3699.4f, 1.9981f}, {47.5f, 9313.5f, 1.9981f}, {60.0f, kFullPan, 1.9981f},
}};

struct Placement {
  float degrees;  // clockwise: positive is to the right
  float gain;
};

template <size_t N>
Placement PlacementOf(int32_t pan, const std::array<PanPoint, N>& table) {
  const float wanted = std::min(std::abs(static_cast<float>(pan)), kFullPan);
  const auto above =
      std::lower_bound(table.begin() + 1, table.end() - 1, wanted,
                       [](const PanPoint& point, float value) { return point.attenuation < value; });
  const PanPoint& low = *(above - 1);
  const PanPoint& high = *above;
  const float t = (wanted - low.attenuation) / (high.attenuation - low.attenuation);
  const float degrees = low.degrees + t * (high.degrees - low.degrees);
  const float nearLevel = low.nearLevel + t * (high.nearLevel - low.nearLevel);
  return {pan < 0 ? -degrees : degrees, 1.0f / nearLevel};
}

float Radians(float degrees) {
  return degrees * std::numbers::pi_v<float> / 180.0f;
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
  alSourcef(source_, AL_MAX_GAIN, kMaxSourceGain);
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
  ApplyGain();
}

void AlSound::ApplyGain() {
  alSourcef(source_, AL_GAIN, AlGainOf(volume_) * panGain_);
}

void AlSound::SetPan(int32_t pan) {
  pan_ = pan;
  const bool mono = format_.channels == 1;
  const Placement placement = mono ? PlacementOf(pan, kMonoPanning) : PlacementOf(pan, kStereoPanning);
  if (mono) {
    const float direction = Radians(placement.degrees);
    alSource3f(source_, AL_POSITION, std::sin(direction), 0.0f, -std::cos(direction));
  } else {
    const float towards = std::abs(placement.degrees) / kStereoPanning.back().degrees;
    const float left = -kStereoSpreadDegrees + towards * (placement.degrees + kStereoSpreadDegrees);
    const float right = kStereoSpreadDegrees + towards * (placement.degrees - kStereoSpreadDegrees);
    // OpenAL counts these angles anticlockwise.
    const std::array<ALfloat, 2> angles = {-Radians(left), -Radians(right)};
    alSourcefv(source_, AL_STEREO_ANGLES, angles.data());
  }
  panGain_ = placement.gain;
  ApplyGain();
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

double AlSound::SecondsOf(int64_t frames) const {
  return static_cast<double>(std::max<int64_t>(frames, 0)) / static_cast<double>(pitch_);
}

// Static sounds.

std::unique_ptr<StaticSound> StaticSound::Create(const std::vector<int16_t>& samples,
                                                 const SoundFormat& format, bool cloneable) {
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
  return std::unique_ptr<StaticSound>(new StaticSound(source, std::move(buffer), actual, cloneable));
}

StaticSound::StaticSound(ALuint source, std::shared_ptr<AlBuffer> buffer, const SoundFormat& format,
                         bool cloneable)
    : AlSound(source, format), buffer_(std::move(buffer)), cloneable_(cloneable) {
  alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer_->Id()));
}

std::unique_ptr<StaticSound> StaticSound::Clone() const {
  ALuint source = 0;
  alGetError();
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  std::unique_ptr<StaticSound> clone(new StaticSound(source, buffer_, format_, true));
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
  if (state_ == State::kPlaying && Loop()) return;
  // Played again while it sounds, it starts again from its beginning (OpenAL restarts a playing source).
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

std::optional<double> StaticSound::SecondsUntilDue() {
  if (SourceState() != AL_PLAYING) return 0.0;
  if (Loop()) return std::nullopt;
  return SecondsOf(format_.frames - SourceOffset());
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

std::unique_ptr<StreamSound> StreamSound::Create(std::unique_ptr<SoundDecoder> decoder, SoundSource origin,
                                                 int32_t bufferMs) {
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
  return std::unique_ptr<StreamSound>(
      new StreamSound(source, buffers, std::move(decoder), std::move(origin), bufferMs));
}

namespace {

size_t FramesPerBuffer(const SoundFormat& format, int32_t bufferMs) {
  return static_cast<size_t>(format.sampleRate) *
         static_cast<size_t>(std::clamp(bufferMs, kMinBufferMs, kMaxBufferMs)) / 1000;
}

}  // namespace

bool StreamSound::FitsInBuffers(const SoundFormat& format, int32_t bufferMs) {
  return static_cast<size_t>(format.frames) <= kBuffers * FramesPerBuffer(format, bufferMs);
}

StreamSound::StreamSound(ALuint source, std::array<ALuint, kBuffers> buffers,
                         std::unique_ptr<SoundDecoder> decoder, SoundSource origin, int32_t bufferMs)
    : AlSound(source, decoder->Format()),
      decoder_(std::move(decoder)),
      origin_(std::move(origin)),
      buffers_(buffers),
      free_(buffers.begin(), buffers.end()),
      framesPerBuffer_(FramesPerBuffer(format_, bufferMs)) {}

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
  if (decoder_) decoder_->Seek(frame);
  decodeCursor_ = frame;
  exhausted_ = false;
  restPosition_ = frame;
  state_ = State::kStopped;
}

SoundDecoder* StreamSound::Decoder() {
  if (decoder_) return decoder_.get();
  auto decoder = std::make_unique<SoundDecoder>();
  if (origin_.Open(*decoder) != kAudioOk || (decodeCursor_ > 0 && !decoder->Seek(decodeCursor_)))
    return nullptr;
  decoder_ = std::move(decoder);
  return decoder_.get();
}

// Decodes the next buffer's worth into `samples`; a looping stream runs on from its start without a gap.
StreamSound::Decoded StreamSound::Decode(std::vector<int16_t>& samples) {
  SoundDecoder* decoder = Decoder();
  if (!decoder) return {0, false};
  const auto channels = static_cast<size_t>(format_.channels);
  samples.resize(framesPerBuffer_ * channels);
  size_t done = 0;
  bool wrapped = false;
  while (done < framesPerBuffer_) {
    const size_t got = decoder->Read(samples.data() + done * channels, framesPerBuffer_ - done);
    done += got;
    decodeCursor_ += static_cast<int64_t>(got);
    if (done == framesPerBuffer_) break;
    // A second wrap with nothing read would spin for ever on a decoder that gives no frames.
    if (!Loop() || (wrapped && got == 0) || !decoder->Seek(0)) {
      exhausted_ = !Loop() || got == 0;
      break;
    }
    wrapped = true;
    decodeCursor_ = 0;
  }
  return {done, wrapped};
}

void StreamSound::Fill(size_t most) {
  // One scratch buffer for every stream a thread fills: it is only needed until OpenAL has the copy.
  thread_local std::vector<int16_t> scratch;
  for (; most > 0 && !free_.empty() && !exhausted_; --most) {
    const int64_t start = decodeCursor_ % format_.frames;
    const auto [frames, wrapped] = Decode(scratch);
    if (frames == 0) {
      exhausted_ = true;
      break;
    }
    const ALuint buffer = free_.back();
    free_.pop_back();
    alBufferData(buffer, FormatOf(format_.channels), scratch.data(), BytesOf(frames, format_.channels),
                 format_.sampleRate);
    alSourceQueueBuffers(source_, 1, &buffer);
    queued_.push_back({buffer, start, frames, wrapped});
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

// Only the first buffer is needed to start; the worker queues the others as soon as the stream plays.
void StreamSound::Play() {
  if (state_ == State::kPlaying && !Loop()) return SetPosition(0);
  if (state_ == State::kPlaying) return;
  if (state_ == State::kStopped) Prebuffer();
  alSourcePlay(source_);
  state_ = State::kPlaying;
}

void StreamSound::Stop() {
  // A stream that waits at its start keeps the buffer it has ready.
  if (state_ == State::kStopped && restPosition_ == 0 && !queued_.empty()) return;
  Rewind(0);
  Prebuffer();
}

void StreamSound::Ended() {
  Rewind(0);
  Prebuffer();
}

void StreamSound::SetLoop(bool loop) {
  const bool startQueuedAgain =
      !loop && std::any_of(queued_.begin(), queued_.end(), [](const Chunk& chunk) { return chunk.wraps; });
  AlSound::SetLoop(loop);
  // While it looped, the start was decoded and queued again after the end: queue anew from here.
  if (startQueuedAgain) SetPosition(Position());
}

void StreamSound::Prebuffer() {
  if (state_ != State::kStopped) return;
  if (queued_.empty()) Fill(1);
  if (origin_.bytes) decoder_.reset();
}

bool StreamSound::FinishedByItself() {
  return state_ == State::kPlaying && exhausted_ && !Loop() && SourceState() == AL_STOPPED;
}

void StreamSound::Service() {
  if (exhausted_ && Loop()) {
    // Looping was switched on after the end had been reached: carry on from the start.
    SoundDecoder* decoder = Decoder();
    exhausted_ = !decoder || !decoder->Seek(0);
    decodeCursor_ = 0;
  }
  UnqueuePlayed();
  Fill(kBuffers);
  // The queue ran dry before we refilled it: start again from what is queued now.
  if (SourceState() != AL_PLAYING && !queued_.empty()) alSourcePlay(source_);
}

std::optional<double> StreamSound::SecondsUntilDue() {
  const bool canQueueMore = !free_.empty() && !exhausted_;
  if (queued_.empty() || canQueueMore || SourceState() != AL_PLAYING) return 0.0;
  return SecondsOf(static_cast<int64_t>(queued_.front().frames) - SourceOffset());
}

int64_t StreamSound::Position() {
  if (state_ == State::kStopped || queued_.empty()) return restPosition_;
  return (queued_.front().start + SourceOffset()) % format_.frames;
}

void StreamSound::SetPosition(int64_t frame) {
  const State before = state_;
  Rewind(frame);
  if (before == State::kStopped) return;
  Fill(kBuffers);
  if (before == State::kPlaying) alSourcePlay(source_);
  state_ = before;
}

}  // namespace gv
