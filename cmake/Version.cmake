# The project's one version: the top-level project() takes it, and every tool's --version prints it from
# the header quill_version_header() generates (cmake/Modules.cmake). Change it here only.
set(QUILL_VERSION 0.1.0)
