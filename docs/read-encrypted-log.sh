#!/bin/sh
# read-encrypted-log.sh PRIVATE_KEY < LOG
# Prints the lines of an encrypted posture log. Each key line holds the key of the lines after it.
set -eu
while IFS= read -r line; do
    case $line in
    '<log '*)
        material=$(echo "$line" | cut -d '"' -f 4 | openssl base64 -d -A |
            openssl pkeyutl -decrypt -inkey "$1" -pkeyopt rsa_padding_mode:oaep | od -An -v -tx1 | tr -d ' \n')
        key=$(echo "$material" | cut -c 1-64) iv=$(echo "$material" | cut -c 65-96) ;;
    '^'?*)
        echo "${line#^}" | openssl enc -d -aes-256-cbc -a -A -K "$key" -iv "$iv"
        echo ;;
    esac
done
