# bash completion for emblemist-cli: its commands, each command's options and their values, and
# for file arguments only the kinds of file the command reads or writes (and folders).
# Written without bash-completion's helpers, so it also works sourced on its own. Candidates are
# split on new lines only (IFS below), so file names with spaces stay whole.
# shellcheck disable=SC2207

_emblemist_cli_files()
{
    local pattern=$1 extglob
    extglob=$(shopt -p extglob)
    shopt -s extglob
    compopt -o filenames 2>/dev/null
    COMPREPLY+=($(compgen -d -- "$cur"))
    if [[ -n $pattern ]]; then
        COMPREPLY+=($(compgen -f -X "!*.@($pattern)" -- "$cur"))
    else
        COMPREPLY+=($(compgen -f -- "$cur"))
    fi
    eval "$extglob"
}

_emblemist_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD - 1]}
    local IFS=$'\n'
    COMPREPLY=()

    if ((COMP_CWORD == 1)); then
        local commands=$'info\nresave\nrender\napply-effect\nthumbnail\nshape-info\n'
        commands+=$'shape-thumbnail\nexport\nbatch\n--help\n--version'
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
        return
    fi

    local command=${COMP_WORDS[1]} options
    case $command in
        info | shape-info) options=$'--json' ;;
        resave) options=$'--template' ;;
        render) options=$'--size\n--compression' ;;
        apply-effect) options=$'--object\n--effect' ;;
        thumbnail | shape-thumbnail) options=$'--size' ;;
        export) options=$'--format\n--quality\n--depth\n--size\n--compression' ;;
        batch)
            options=$'--format\n--name\n--jobs\n--shard\n--size\n--quality\n--depth\n'
            options+=$'--compression'
            ;;
        *) return ;;
    esac

    # The value of the option before the cursor.
    case $prev in
        --compression) COMPREPLY=($(compgen -W $'fast\nsmallest' -- "$cur")); return ;;
        --format)
            local formats=$'jpeg\nbmp\npng\ntiff\ngif\npdf\nsvg\nvector-pdf'
            [[ $command == batch ]] && formats+=$'\nqzl'
            COMPREPLY=($(compgen -W "$formats" -- "$cur"))
            return
            ;;
        --depth) COMPREPLY=($(compgen -W $'16\n24\n32' -- "$cur")); return ;;
        --effect) COMPREPLY=($(compgen -W $'0\n1\n2\n3\n4\n5\n6\n7\n8\n9' -- "$cur")); return ;;
        --size | --quality | --object | --name | --jobs | --shard) return ;;
    esac

    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi

    # Which file the cursor is on: the words after the command that are neither options nor
    # an option's value.
    local i position=0
    for ((i = 2; i < COMP_CWORD; i++)); do
        case ${COMP_WORDS[i]} in
            --json | --template) ;;
            -*) ((i++)) ;;
            *) ((position++)) ;;
        esac
    done

    local logos='qzl|qzt|QZL|QZT'
    case $command:$position in
        info:0 | resave:0 | render:0 | apply-effect:0 | thumbnail:0 | export:0)
            _emblemist_cli_files "$logos" ;;
        resave:1 | apply-effect:1) _emblemist_cli_files "$logos" ;;
        shape-info:0 | shape-thumbnail:0) _emblemist_cli_files 'shp|SHP' ;;
        render:1 | thumbnail:1 | shape-thumbnail:1) _emblemist_cli_files 'png|PNG' ;;
        batch:0) _emblemist_cli_files "$logos" ;;
        batch:1) _emblemist_cli_files 'csv|CSV' ;;
        batch:2) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")) ;;
        export:1)
            local pictures='jpg|jpeg|bmp|png|tif|tiff|gif|pdf|svg'
            _emblemist_cli_files "$pictures|${pictures^^}"
            ;;
        *) COMPREPLY=($(compgen -W "$options" -- "$cur")) ;;
    esac
}

complete -F _emblemist_cli emblemist-cli
