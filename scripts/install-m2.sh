#!/bin/sh
# Installs com.tarvex.zephra:jkrp and com.tarvex.zephra:jkrp-world into a Maven repository, each
# with its pom, -sources and -javadoc jars, laid out as Maven lays out a local repository.
#   scripts/install-m2.sh BUILD WIN32_BUILD REPOSITORY
# jkrp carries the natives of both builds: native/linux-x86-64/ and native/win32-x86/.
set -eu
build=$1 win32=$2 repo=$3
top=$(cd "$(dirname "$0")/.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "install: no project version in $build/CMakeCache.txt" >&2; exit 1; }
stage=$build/m2-stage
rm -rf "$stage"
mkdir -p "$stage"

# The module name each jar adds to the manifest the build gave it (title, version, vendor).
manifest() {  # MODULE
    printf 'Automatic-Module-Name: %s\n' "$1" > "$stage/$1.mf"
}

# The licence, as META-INF/LICENSE of every jar.
mkdir -p "$stage/licence/META-INF"
cp "$top/LICENSE" "$stage/licence/META-INF/LICENSE"

# jkrp: the classes and the Linux natives of this build, the Windows DLL of the cross build.
cp "$build/jar/jkrp.jar" "$stage/jkrp.jar"
mkdir -p "$stage/win32"
(cd "$stage/win32" && jar --extract --file "$(cd "$top" && realpath "$win32/jar/jkrp.jar")" native/win32-x86)
[ -f "$stage/win32/native/win32-x86/libraries.properties" ] || { echo "install: no native/win32-x86 in $win32/jar/jkrp.jar" >&2; exit 1; }
manifest com.tarvex.zephra.jkrp
jar --update --file "$stage/jkrp.jar" --manifest "$stage/com.tarvex.zephra.jkrp.mf" -C "$stage/win32" native -C "$stage/licence" META-INF/LICENSE
cp "$build/jar/jkrp-world.jar" "$stage/jkrp-world.jar"
manifest com.tarvex.zephra.world
jar --update --file "$stage/jkrp-world.jar" --manifest "$stage/com.tarvex.zephra.world.mf" -C "$stage/licence" META-INF/LICENSE

# Sources, and the API reference made from them.
sources_jar() {  # NAME DIR...
    name=$1; shift
    jar --create --file "$stage/$name-sources.jar" -C "$stage/licence" META-INF/LICENSE \
        $(for d in "$@"; do printf -- '-C %s . ' "$d"; done)
}
sources_jar jkrp "$top/java/src" "$build/java/generated"
sources_jar jkrp-world "$top/sim/java"
javadoc_jar() {  # NAME CLASSPATH DIR...
    name=$1 classpath=$2; shift 2
    files=$(find "$@" -name '*.java')
    # shellcheck disable=SC2086
    javadoc -quiet -Xdoclint:all -Werror -notimestamp -d "$stage/$name-javadoc" -cp "$classpath" \
        -doctitle "$name $version" $files > "$stage/$name-javadoc.log" 2>&1 \
        || { cat "$stage/$name-javadoc.log" >&2; exit 1; }
    jar --create --file "$stage/$name-javadoc.jar" -C "$stage/licence" META-INF/LICENSE -C "$stage/$name-javadoc" .
}
javadoc_jar jkrp "" "$top/java/src" "$build/java/generated"
javadoc_jar jkrp-world "$stage/jkrp.jar:/usr/share/java/junit-jupiter-api.jar:/usr/share/java/apiguardian-api.jar" "$top/sim/java"

pom() {  # ARTIFACT DESCRIPTION [DEPENDENCY]
    dependency=""
    # jkrp-world: jkrp, and the JUnit API of its extension, which the user's tests bring.
    [ -n "${3:-}" ] && dependency="
  <dependencies>
    <dependency>
      <groupId>com.tarvex.zephra</groupId>
      <artifactId>$3</artifactId>
      <version>$version</version>
    </dependency>
    <dependency>
      <groupId>org.junit.jupiter</groupId>
      <artifactId>junit-jupiter-api</artifactId>
      <version>5.9.2</version>
      <optional>true</optional>
    </dependency>
  </dependencies>"
    cat > "$stage/$1.pom" <<POM
<?xml version="1.0" encoding="UTF-8"?>
<project xmlns="http://maven.apache.org/POM/4.0.0"
         xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance"
         xsi:schemaLocation="http://maven.apache.org/POM/4.0.0 https://maven.apache.org/xsd/maven-4.0.0.xsd">
  <modelVersion>4.0.0</modelVersion>
  <groupId>com.tarvex.zephra</groupId>
  <artifactId>$1</artifactId>
  <version>$version</version>
  <packaging>jar</packaging>
  <name>$1</name>
  <description>$2</description>
  <organization>
    <name>Tarvex</name>
  </organization>
  <licenses>
    <license>
      <name>Apache License, Version 2.0</name>
      <url>https://www.apache.org/licenses/LICENSE-2.0.txt</url>
      <distribution>repo</distribution>
    </license>
  </licenses>
  <developers>
    <developer>
      <name>The jkrp developers</name>
      <organization>Tarvex</organization>
    </developer>
  </developers>$dependency
</project>
POM
}
pom jkrp "The Java class libraries for Zephra, with their natives for linux-x86-64 and win32-x86"
pom jkrp-world "The simulated Zephra world, a test double for code that uses jkrp" jkrp

for artifact in jkrp jkrp-world; do
    dir=$repo/com/tarvex/zephra/$artifact/$version
    mkdir -p "$dir"
    cp "$stage/$artifact.jar" "$dir/$artifact-$version.jar"
    cp "$stage/$artifact.pom" "$dir/$artifact-$version.pom"
    cp "$stage/$artifact-sources.jar" "$dir/$artifact-$version-sources.jar"
    cp "$stage/$artifact-javadoc.jar" "$dir/$artifact-$version-javadoc.jar"
    echo "install: com.tarvex.zephra:$artifact:$version in $dir"
done
