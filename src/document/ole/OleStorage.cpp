#include "document/ole/OleStorage.h"

// libgsf's headers come before any Qt header: GLib uses words Qt defines as macros.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <memory>
#include <mutex>

namespace {

struct TGObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using TGObjectPtr = std::unique_ptr<T, TGObjectUnref>;

// Set when libgsf warns about the file it reads: a file it calls invalid (a cyclic or
// out-of-range chain it worked around) is not trusted.
thread_local bool t_storageDamaged = false;

void NoteDamage(const gchar*, GLogLevelFlags, const gchar*, gpointer)
{
    t_storageDamaged = true;
}

void EnsureGsf()
{
    static std::once_flag once;
    std::call_once(once, [] {
        gsf_init();
        const auto levels = static_cast<GLogLevelFlags>(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL);
        for (const char* domain : {"libgsf", "libgsf:msole"})
            g_log_set_handler(domain, levels, NoteDamage, nullptr);
    });
}

std::optional<TOleBytes> ReadWhole(GsfInput* input, uint64_t limit)
{
    const gsf_off_t size = gsf_input_size(input);
    if (size < 0 || static_cast<uint64_t>(size) > limit)
        return std::nullopt;
    TOleBytes bytes(static_cast<size_t>(size));
    if (size > 0 && !gsf_input_read(input, static_cast<size_t>(size), bytes.data()))
        return std::nullopt;
    return bytes;
}

// A compound file's names compare without letter case ("WORKBOOK" is the Workbook stream).
bool SameStreamName(const char* stored, const char* name)
{
    return g_ascii_strcasecmp(stored, name) == 0;
}

// The root's child stream of that name, or null.
GsfInput* ChildByName(GsfInfile* root, const char* name)
{
    const int count = gsf_infile_num_children(root);
    for (int i = 0; i < count; ++i)
        if (const char* stored = gsf_infile_name_by_index(root, i); stored && SameStreamName(stored, name))
            return gsf_infile_child_by_index(root, i);
    return nullptr;
}

} // namespace

const TOleBytes* TOleStorageImage::Find(const std::string& name) const
{
    for (const TOleStreamEntry& entry : Streams)
        if (SameStreamName(entry.Name.c_str(), name.c_str()))
            return &entry.Data;
    return nullptr;
}

TOleBytes* TOleStorageImage::Find(const std::string& name)
{
    return const_cast<TOleBytes*>(static_cast<const TOleStorageImage*>(this)->Find(name));
}

std::optional<TOleStorageImage> ReadOleStorage(const uint8_t* data, size_t size)
{
    EnsureGsf();
    t_storageDamaged = false;
    if (!data || size < 512)
        return std::nullopt;
    TGObjectPtr<GsfInput> source(gsf_input_memory_new(data, static_cast<gsf_off_t>(size), FALSE));
    GError* error = nullptr;
    TGObjectPtr<GsfInfile> root(gsf_infile_msole_new(source.get(), &error));
    if (error)
        g_error_free(error);
    if (!root)
        return std::nullopt;
    TOleStorageImage image;
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(root.get()), image.ClassId.data());
    const int count = gsf_infile_num_children(root.get());
    uint64_t budget = static_cast<uint64_t>(size) * 4;
    for (int i = 0; i < count && i < OleMaxRootStreams; ++i) {
        TGObjectPtr<GsfInput> child(gsf_infile_child_by_index(root.get(), i));
        const char* name = gsf_infile_name_by_index(root.get(), i);
        // Sub-storages (children of their own) hold nothing the program reads.
        if (!child || !name || (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0))
            continue;
        std::optional<TOleBytes> bytes = ReadWhole(child.get(), std::min<uint64_t>(size, budget));
        if (!bytes)
            continue;
        budget -= bytes->size();
        image.Streams.push_back({name, std::move(*bytes)});
    }
    if (t_storageDamaged)
        return std::nullopt;
    return image;
}

struct TOleStreamReader::TState {
    TGObjectPtr<GsfInput> Source;
    TGObjectPtr<GsfInfile> Root;
    TGObjectPtr<GsfInput> Stream;
};

TOleStreamReader::TOleStreamReader(std::unique_ptr<TState> state) : m_state(std::move(state)) {}

TOleStreamReader::~TOleStreamReader() = default;

std::unique_ptr<TOleStreamReader> TOleStreamReader::Open(std::span<const uint8_t> file,
                                                         std::initializer_list<const char*> names)
{
    EnsureGsf();
    t_storageDamaged = false;
    if (file.size() < 512)
        return nullptr;
    auto state = std::make_unique<TState>();
    state->Source.reset(gsf_input_memory_new(file.data(), static_cast<gsf_off_t>(file.size()), FALSE));
    GError* error = nullptr;
    state->Root.reset(gsf_infile_msole_new(state->Source.get(), &error));
    if (error)
        g_error_free(error);
    if (!state->Root)
        return nullptr;
    for (const char* name : names)
        if (!state->Stream)
            state->Stream.reset(ChildByName(state->Root.get(), name));
    GsfInput* stream = state->Stream.get();
    if (!stream || (GSF_IS_INFILE(stream) && gsf_infile_num_children(GSF_INFILE(stream)) >= 0) ||
        gsf_input_size(stream) < 0 || static_cast<uint64_t>(gsf_input_size(stream)) > file.size())
        return nullptr;
    return std::unique_ptr<TOleStreamReader>(new TOleStreamReader(std::move(state)));
}

size_t TOleStreamReader::Read(uint8_t* into, size_t size)
{
    const size_t count = std::min<uint64_t>(size, static_cast<uint64_t>(gsf_input_remaining(m_state->Stream.get())));
    if (count == 0 || !gsf_input_read(m_state->Stream.get(), count, into))
        return 0;
    return count;
}

size_t TOleStreamReader::Size() const
{
    return static_cast<size_t>(gsf_input_size(m_state->Stream.get()));
}

bool TOleStreamReader::Damaged() const
{
    return t_storageDamaged;
}

TOleBytes WriteOleStorage(const TOleStorageImage& image)
{
    EnsureGsf();
    TGObjectPtr<GsfOutput> sink(gsf_output_memory_new());
    {
        TGObjectPtr<GsfOutfile> root(gsf_outfile_msole_new(sink.get()));
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(root.get()), image.ClassId.data());
        for (const TOleStreamEntry& entry : image.Streams) {
            TGObjectPtr<GsfOutput> child(gsf_outfile_new_child(root.get(), entry.Name.c_str(), FALSE));
            gsf_output_write(child.get(), entry.Data.size(), entry.Data.data());
            gsf_output_close(child.get());
        }
        gsf_output_close(GSF_OUTPUT(root.get()));
    }
    const auto* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    const gsf_off_t size = gsf_output_size(sink.get());
    return TOleBytes(bytes, bytes + size);
}
