#include "extra_anchor_database.h"

#include <filesystem>

namespace desktop::updater {
namespace {

// Verifies with `system` first and, for a chain it does not accept, with `extra`.
struct EitherDatabase {
  GTlsDatabase parent_instance;
  GTlsDatabase* system;
  GTlsDatabase* extra;
};
struct EitherDatabaseClass {
  GTlsDatabaseClass parent_class;
};

G_DEFINE_TYPE(EitherDatabase, either_database, G_TYPE_TLS_DATABASE)

GTlsCertificateFlags either_verify_chain(GTlsDatabase* database, GTlsCertificate* chain, const gchar* purpose,
                                         GSocketConnectable* identity, GTlsInteraction* interaction,
                                         GTlsDatabaseVerifyFlags flags, GCancellable* cancellable, GError** error) {
  auto* self = reinterpret_cast<EitherDatabase*>(database);
  GTlsCertificateFlags by_system = g_tls_database_verify_chain(self->system, chain, purpose, identity, interaction,
                                                               flags, cancellable, error);
  if (by_system == 0 || (error && *error)) return by_system;
  GTlsCertificateFlags by_extra = g_tls_database_verify_chain(self->extra, chain, purpose, identity, interaction,
                                                              flags, cancellable, error);
  if (by_extra == 0) return by_extra;
  // Neither accepts the chain: its problems are those found by the store that knows its authority
  // (the other one finds that authority unknown as well).
  const bool extra_knows_it = !(by_extra & G_TLS_CERTIFICATE_UNKNOWN_CA);
  const bool system_knows_it = !(by_system & G_TLS_CERTIFICATE_UNKNOWN_CA);
  return extra_knows_it && !system_knows_it ? by_extra : by_system;
}

void either_database_dispose(GObject* object) {
  auto* self = reinterpret_cast<EitherDatabase*>(object);
  g_clear_object(&self->system);
  g_clear_object(&self->extra);
  G_OBJECT_CLASS(either_database_parent_class)->dispose(object);
}

void either_database_init(EitherDatabase*) {}

void either_database_class_init(EitherDatabaseClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = either_database_dispose;
  G_TLS_DATABASE_CLASS(klass)->verify_chain = either_verify_chain;
}

}  // namespace

Result<GTlsDatabase*> system_database_with_anchors(const std::string& pem_file) {
  GError* error = nullptr;
  // GIO takes anchor files by absolute path only.
  std::error_code no_directory;  // then the name stays as given, and GIO says what is wrong with it
  std::filesystem::path absolute = std::filesystem::absolute(pem_file, no_directory);
  const std::string path = no_directory ? pem_file : absolute.string();
  GTlsDatabase* extra = g_tls_file_database_new(path.c_str(), &error);
  if (!extra) {
    Error failure{"the certificate authority file " + pem_file + " cannot be used: " + error->message};
    g_error_free(error);
    return failure;
  }
  GTlsDatabase* system = g_tls_backend_get_default_database(g_tls_backend_get_default());
  if (!system) {
    g_object_unref(extra);
    return Error{"this system has no TLS certificate database"};
  }
  auto* either = static_cast<EitherDatabase*>(g_object_new(either_database_get_type(), nullptr));
  either->system = system;
  either->extra = extra;
  return reinterpret_cast<GTlsDatabase*>(either);
}

}  // namespace desktop::updater
