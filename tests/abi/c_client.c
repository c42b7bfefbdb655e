/* A client written in C: it knows only the exported C entry points, the standard layouts
   and the vtable slot numbers, as a client in any language with a C interface would. */
#include <dlfcn.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

typedef int32_t HRESULT;
typedef uint16_t OLECHAR;
typedef struct { uint32_t d1; uint16_t d2, d3; uint8_t d4[8]; } GUID;
/* Four 16-bit fields take 8 bytes and the union is as wide as two pointers. The struct is
   therefore 24 bytes where a pointer is 8 bytes, as main checks. */
typedef struct { uint16_t vt, r1, r2, r3; union { int32_t lVal; OLECHAR* bstrVal; void* p[2]; } u; } VARIANT;
typedef struct { VARIANT* rgvarg; int32_t* named; uint32_t cArgs, cNamed; } DISPPARAMS;
typedef void (*Fn)(void);
/* Each object begins with a pointer to its table of function pointers, which SLOT indexes. */
typedef struct { Fn* vtbl; } Object;

HRESULT CoCreateInstance(const GUID*, void*, uint32_t, const GUID*, void**);
HRESULT CLSIDFromString(const OLECHAR*, GUID*);
OLECHAR* SysAllocStringLen(const OLECHAR*, uint32_t);
void SysFreeString(OLECHAR*);
uint32_t SysStringLen(OLECHAR*);
void VariantInit(VARIANT*);
HRESULT VariantClear(VARIANT*);

static int failures = 0;
/* Reports the failed condition with its source place and carries on, so one run lists every failed
   check. */
#define CHECK(cond) do { if (!(cond)) { fprintf(stderr, "%s:%d: %s\n", __FILE__, __LINE__, #cond); ++failures; } } while (0)

/* Widens each byte to a 16-bit unit and passes the length explicitly, so no terminator is copied.
   The caller frees the result. */
static OLECHAR* text(const char* s) {
    OLECHAR buf[64];
    size_t n = strlen(s);
    for (size_t i = 0; i < n; ++i) buf[i] = (OLECHAR)s[i];
    return SysAllocStringLen(buf, (uint32_t)n);
}

static GUID guid(const char* s) {
    OLECHAR* t = text(s);
    GUID g;
    /* A string that does not parse counts as one failure, and the returned GUID is then left
       unset. */
    CHECK(CLSIDFromString(t, &g) == 0);
    SysFreeString(t);
    return g;
}

/* Casts slot n of the object's table to the given function type. Each call passes the object
   itself as the first argument. */
#define SLOT(obj, n, type) ((type)((obj)->vtbl[n]))

int main(void) {
    /* An array rather than a pointer to a literal, because mkdtemp replaces the XXXXXX in place. */
    char dir[] = "/tmp/velmora-c-client-XXXXXX";
    if (!mkdtemp(dir)) return 1;
    char reg[256];
    snprintf(reg, sizeof reg, "%s/registry.reg", dir);
    /* Points the registry at a file in the fresh directory before the library is loaded or
       registered. */
    setenv("VELMORA_REGISTRY", reg, 1);
    void* lib = dlopen(TABULON_LIBRARY, RTLD_NOW);
    HRESULT (*register_server)(void) = NULL;
    if (lib) {
        void* sym = dlsym(lib, "DllRegisterServer");
        /* ISO C has no conversion from an object pointer to a function pointer, so the address is
           copied bit for bit. */
        memcpy(&register_server, &sym, sizeof sym);
    }
    /* A failed load or a missing symbol leaves the pointer null and counts as one failure. */
    CHECK(register_server && register_server() == 0);
    CHECK(sizeof(VARIANT) == 24);

    GUID clsid = guid("{549AC99D-42AF-4C3C-A3FE-5D7C21F1C8F6}"), iid = guid("{287D0CBF-D4BD-4F5A-A866-93DB24A56CEA}");
    Object* field = NULL;
    CHECK(CoCreateInstance(&clsid, NULL, 1 | 4, &iid, (void**)&field) == 0 && field);
    if (field) {
        OLECHAR* name = text("ObjectName");
        CHECK(SLOT(field, 8, HRESULT (*)(Object*, OLECHAR*))(field, name) == 0);     /* put_FieldName */
        CHECK(SLOT(field, 12, HRESULT (*)(Object*, int32_t))(field, 2) == 0);        /* put_FieldType ftString */
        OLECHAR* value = text("42");
        CHECK(SLOT(field, 18, HRESULT (*)(Object*, OLECHAR*))(field, value) == 0);   /* put_AsString */
        int32_t n = 0;
        /* The value set as the text "42" must read back as the integer 42. */
        CHECK(SLOT(field, 15, HRESULT (*)(Object*, int32_t*))(field, &n) == 0 && n == 42); /* get_AsInteger */
        OLECHAR* back = NULL;
        CHECK(SLOT(field, 7, HRESULT (*)(Object*, OLECHAR**))(field, &back) == 0);   /* get_FieldName */
        /* "ObjectName" has 10 characters, so the name must come back whole. */
        CHECK(back && SysStringLen(back) == 10 && back[0] == 'O');
        SysFreeString(back);

        /* Late bound: AsString has dispatch ID 206; DISPATCH_PROPERTYGET = 2. */
        DISPPARAMS none = {NULL, NULL, 0, 0};
        VARIANT result;
        /* Initialised so that VariantClear later frees only what the call stored in it. */
        VariantInit(&result);
        GUID null_iid = {0};
        CHECK(SLOT(field, 6, HRESULT (*)(Object*, int32_t, const GUID*, uint32_t, uint16_t, DISPPARAMS*, VARIANT*,
                                         void*, uint32_t*))(field, 206, &null_iid, 0, 2, &none, &result, NULL, NULL) == 0);
        CHECK(result.vt == 8 && SysStringLen(result.u.bstrVal) == 2 && result.u.bstrVal[0] == '4');
        VariantClear(&result);

        SysFreeString(name);
        SysFreeString(value);
        /* A count of 0 after this release shows that the test held the only reference. */
        CHECK(SLOT(field, 2, uint32_t (*)(Object*))(field) == 0); /* Release: last reference */
    }
    unlink(reg);
    char lock[300];
    snprintf(lock, sizeof lock, "%s.lock", reg);
    /* rmdir removes only an empty directory, so the registry file and the lock file beside it are
       unlinked first. */
    unlink(lock);
    rmdir(dir);
    if (failures) fprintf(stderr, "%d checks failed\n", failures);
    return failures ? 1 : 0;
}
