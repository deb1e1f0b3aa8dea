// The buffer of a file-reading stream, which the serials read from the stream may keep: a large
// serial whose bytes lie wholly in the buffer borrows them there rather than copying them, and
// holds the buffer for as long as it lives. The stream fills a new buffer rather than overwrite
// one that a serial holds, so a serial kept from a load keeps at most the one buffer its bytes
// lie in. The count is atomic: a kept serial may go on another thread than the stream's.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

class St_SharedBuffer
{
public:
    static constexpr size_t cAlignment = alignof(std::max_align_t);

    // Holds one reference.
    class Ref
    {
    public:
        Ref() = default;
        Ref(const Ref& inOther) : mBuffer(inOther.mBuffer)
        {
            if (mBuffer)
                mBuffer->mReferences.fetch_add(1, std::memory_order_relaxed);
        }
        Ref(Ref&& inOther) noexcept : mBuffer(std::exchange(inOther.mBuffer, nullptr)) {}
        Ref& operator=(Ref inOther) noexcept
        {
            std::swap(mBuffer, inOther.mBuffer);
            return *this;
        }
        ~Ref() { Reset(); }
        void Reset()
        {
            if (mBuffer && mBuffer->mReferences.fetch_sub(1, std::memory_order_acq_rel) == 1)
            {
                mBuffer->~St_SharedBuffer();
                ::operator delete(mBuffer, std::align_val_t(cAlignment));
            }
            mBuffer = nullptr;
        }
        St_SharedBuffer* Get() const { return mBuffer; }
        St_SharedBuffer* operator->() const { return mBuffer; }
        explicit operator bool() const { return mBuffer != nullptr; }

    private:
        friend class St_SharedBuffer;
        explicit Ref(St_SharedBuffer* inBuffer) : mBuffer(inBuffer) {}

        St_SharedBuffer* mBuffer = nullptr;
    };

    // A buffer of inSize bytes, held by the reference returned; throws std::bad_alloc as new does.
    static Ref New(uint32_t inSize)
    {
        void* memory =
            ::operator new(sizeof(St_SharedBuffer) + inSize, std::align_val_t(cAlignment));
        return Ref(::new (memory) St_SharedBuffer(inSize));
    }
    St_SharedBuffer(const St_SharedBuffer&) = delete;
    St_SharedBuffer& operator=(const St_SharedBuffer&) = delete;

    uint8_t* GetData() { return reinterpret_cast<uint8_t*>(this + 1); }
    uint32_t GetSize() const { return mSize; }
    // Whether a reference other than the caller's holds the buffer.
    bool IsShared() const { return mReferences.load(std::memory_order_acquire) > 1; }

private:
    explicit St_SharedBuffer(uint32_t inSize) : mSize(inSize) {}
    ~St_SharedBuffer() = default;

    alignas(cAlignment) std::atomic<uint32_t> mReferences{1};
    uint32_t mSize;
};
static_assert(sizeof(St_SharedBuffer) % St_SharedBuffer::cAlignment == 0);
