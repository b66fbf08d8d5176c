// Replaces the global allocation functions: each new counts once, then
// takes its memory from malloc; each delete gives it back to free.
#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace bench {
namespace {

std::atomic<uint64_t> gAllocations{0};

// Counts the request before calling malloc, so a request that then fails is counted too. A
// zero-byte request asks malloc for one byte, so a success still returns a distinct pointer.
void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// posix_memalign rejects alignments below sizeof(void*), so smaller ones are raised: a request for
// 4 becomes 8 where pointers are 8 bytes. On failure this returns null, which the throwing forms
// turn into bad_alloc and the nothrow forms pass on.
void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    void* memory = nullptr;
    std::size_t align = static_cast<std::size_t>(alignment);
    if (align < sizeof(void*)) align = sizeof(void*);
    if (posix_memalign(&memory, align, size == 0 ? 1 : size) != 0) return nullptr;
    return memory;
}

}  // namespace

// A relaxed load of the shared total. Two reads on one thread bracket that thread's allocations,
// but allocations on other threads between the reads also land in the difference.
uint64_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace bench

// The throwing forms share Allocate and turn a null result into bad_alloc; the nothrow forms below
// return null instead.
void* operator new(std::size_t size) {
    if (void* memory = bench::Allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* memory = bench::Allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bench::Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return bench::Allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
    if (void* memory = bench::AllocateAligned(size, alignment)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    if (void* memory = bench::AllocateAligned(size, alignment)) return memory;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return bench::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return bench::AllocateAligned(size, alignment);
}

// Every delete form returns memory to free, which takes memory from both malloc and
// posix_memalign. Deletes are not counted, and the size and alignment arguments are ignored.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
