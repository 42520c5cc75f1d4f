// WebAudioDevice.cpp -- OpenAL device and source, the buffer queue and its limit.
#include "engine/backend/web/WebAudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <cmath>

namespace Engine {

// Plays mixed blocks by queueing them as 16-bit mono buffers on one OpenAL source. Open closes an
// earlier device first, and a non-null _context is what marks the device as open for Submit and
// Close. Submit calls Reclaim before it looks for a free slot, so played buffers can be used again
// and the limit is checked against what is still queued. _totalQueued must stay the sum of
// _queuedSamples.
bool WebAudioDevice::Open(int sampleRate, std::string& error) {
    Close();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        error = "the browser gives no audio output";
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        error = "the browser's audio context cannot be made";
        return false;
    }
    // Stored only once both exist, so a failed Open leaves the device closed.
    _device = device;
    _context = context;
    _sampleRate = sampleRate;
    alGenSources(1, &_source);
    alGenBuffers(Buffers, _buffers.data());
    _queuedSamples.fill(0);
    _totalQueued = 0;
    // A frame's block at 30 frames a second, so steady play never grows it.
    _pcm.reserve(static_cast<size_t>(sampleRate / 30));
    return true;
}

void WebAudioDevice::Close() {
    if (!_context) return;
    alSourceStop(_source);
    // Detaches the queue: OpenAL refuses to delete buffers still attached to a source.
    alSourcei(_source, AL_BUFFER, 0);
    alDeleteSources(1, &_source);
    alDeleteBuffers(Buffers, _buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
    _context = nullptr;
    _device = nullptr;
}

void WebAudioDevice::Reclaim() {
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0; --processed) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(_source, 1, &buffer);
        // OpenAL returns a buffer name, not a slot, so the slot is looked up to release its count.
        for (int slot = 0; slot < Buffers; ++slot) {
            if (_buffers[slot] != buffer) continue;
            _totalQueued -= _queuedSamples[slot];
            _queuedSamples[slot] = 0;
        }
    }
}

void WebAudioDevice::Submit(std::span<const float> samples) {
    if (!_context || samples.empty()) return;
    Reclaim();
    const int count = static_cast<int>(samples.size());
    // A count of 0 marks a free slot, which is why empty blocks are turned away above.
    const int slot = static_cast<int>(std::find(_queuedSamples.begin(), _queuedSamples.end(), 0) - _queuedSamples.begin());
    // At 48000 samples a second the limit is 4800: with 4000 queued a block of 800 still fits,
    // while one of 801 is dropped whole.
    if (slot == Buffers || _totalQueued + count > static_cast<int>(MaxQueuedSeconds * _sampleRate)) {
        _dropped += count;
        return;
    }
    _pcm.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        _pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    // alBufferData copies the samples, so _pcm can be reused for the next block.
    alBufferData(_buffers[slot], AL_FORMAT_MONO16, _pcm.data(), static_cast<ALsizei>(_pcm.size() * sizeof(int16_t)), _sampleRate);
    alSourceQueueBuffers(_source, 1, &_buffers[slot]);
    _queuedSamples[slot] = count;
    _totalQueued += count;
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // A queue that ran dry stops its source: start it again.
    if (state != AL_PLAYING) alSourcePlay(_source);
}

}  // namespace Engine
