# SPDX-License-Identifier: MIT
"""The folder where this python3 looks for the modules installed under a prefix."""
import os
import site
import sys
import sysconfig


def install_dir(prefix: str) -> str:
    prefix = os.path.realpath(os.path.expanduser(prefix))
    variables = {"base": prefix, "platbase": prefix}
    schemes = sysconfig.get_scheme_names()
    if site.USER_BASE and prefix == os.path.realpath(site.USER_BASE):
        return site.getusersitepackages()
    if prefix == "/usr" and "deb_system" in schemes:
        return sysconfig.get_path("purelib", "deb_system", variables)
    if prefix == "/usr/local" and "posix_local" in schemes:
        return sysconfig.get_path("purelib", "posix_local")
    return sysconfig.get_path("purelib", "posix_prefix", variables)


if __name__ == "__main__":
    print(install_dir(sys.argv[1]))
