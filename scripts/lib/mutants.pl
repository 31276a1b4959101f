#!/usr/bin/perl
# The mutation check: how strong is the test suite? Plants one fault (a
# mutant) at a time in a scratch copy of the product code, rebuilds that copy
# incrementally, runs the fast suite and then the window suite, and reports
# whether some test failed: the mutant was caught. Every mutant of the sample
# must be caught. Run through scripts/mutants.sh:
#
#   scripts/mutants.sh                  the fixed sample that CI runs
#   scripts/mutants.sh --file FILE      every mutant of FILE (platform/sdl.cpp, or sdl.cpp),
#                                       or with a later --sample N its first N
#   scripts/mutants.sh --sample N       the first N of the ranking; --all for every mutant
#   scripts/mutants.sh --seed S         another ranking, so another sample
#   scripts/mutants.sh --list           the mutants that would run, nothing built
#
# The mutants are not written down: they are made from the C++ tokens of the
# product code, *.cpp and *.h of app/, platform/, geometry/, image/, draw/ and
# include/glowfield/, skipping comments, strings, preprocessor lines and
# assertions (static ones stop the build, the release build leaves the others
# out), with the usual operators:
#   relational   < to <=, <= to <, > to >=, >= to >, == and != swapped
#   arithmetic   + and -, * and /, & and |, << and >>, ++ and -- swapped (also
#                as += and the like); % to *, ^ to |
#   logical      && and || swapped
#   condition    the condition of an if or while negated
#   constant     an integer n to n + 1, n - 1 and 0 (0 to 1); true and false swapped
#   statement    a call or assignment statement deleted
#   return       a returned value replaced by {} (zero, false, null)
# Binary operators are told from unary ones and from template brackets by the
# blanks around them, which clang-format guarantees.
#
# Data is not mutated, only the code that reads it: a moved value in a table
# would ask the tests to pin every entry, not to check any logic. Data is a
# declaration whose value is a list of literals in braces (a byte sequence,
# the font's glyph pictures, each a call on its literal picture), and a file
# of nothing but named constants each given a literal (the key codes of
# include/glowfield/keys.h). A named constant among code (a size, a limit)
# is still mutated.
#
# A mutant is one edit of one statement: the statement's tokens from the
# previous ";", "{" or "}" to the next, outside parentheses. Its key is the
# file, that statement's tokens and the statement's tokens after the edit;
# spacing, comments and line breaks are not part of it. The sample is the
# mutants whose hash of that key with the seed (fixed here) ranks lowest:
# renaming or reformatting code elsewhere, or adding code, leaves every other
# mutant's rank, and so the sample, as it was. The sample is run in file
# order, so that each file is rebuilt as seldom as possible.
#
# A mutant that does not compile, or that compiles to the very same object
# files (code the build leaves out, an assert in a release build), tells
# nothing about the tests: it is reported and not counted. A mutant that
# changes nothing a program can observe is an equivalent: once reviewed, it
# goes into scripts/mutants-equivalent.txt with the reason, keyed as above and
# matched without regard to blanks, and is never run. A surviving mutant
# prints its entry in that form. An entry that matches no mutant any more is
# stale: the code it was reviewed for has changed, so the check fails, naming
# it, before anything is built; the entry is reviewed again against today's
# code and moved, or removed. So a survivor is either a test to write or,
# once that is ruled out, an entry to add with its reason.
#
# Environment:
#   GLOWFIELD_MUTANT_JOBS    parallel builds and tests (default: nproc)
#
# Ends with "mutants: N caught, N survived"; exits non-zero when a mutant
# survived, an equivalent is stale or the unchanged code fails its own tests.
# Plain Perl, modules of perl-base only, as every Debian machine has it.
use strict;
use warnings;
use Cwd qw(abs_path);
use File::Basename qw(dirname);
use File::Temp qw(tempdir);
use POSIX qw(_exit);

# The CI sample: its size sets the stage's time (docs/testing.md has it).
my $kSample = 60;
my $kSeed = 'glowfield';
my @kProductDirs = ('app', 'platform', 'geometry', 'image', 'draw', 'audio', 'include/glowfield');
my $kEquivalents = 'scripts/mutants-equivalent.txt';

my @kOperators = qw(<<= >>= -> ++ -- << >> <= >= == != && || += -= *= /= %= &= |= ^= ::);

# The file's tokens: [kind, text, start, end, line, space before, space after].
# Comments and preprocessor lines are dropped; string and character literals
# are single tokens, never mutated.
sub Tokens
{
    my ($text) = @_;
    my @tokens;
    my $line = 1;
    my $lineStart = 1; # nothing but blanks since the line began
    pos($text) = 0;
    while (pos($text) < length $text) {
        my $at = pos($text);
        if ($text =~ /\G(\n)/gc) {
            $line++;
            $lineStart = 1;
            next;
        }
        if ($text =~ /\G([ \t\r\f\v]+)/gc) {
            next;
        }
        if ($lineStart && $text =~ /\G(#(?:[^\n\\]|\\.|\\\n)*)/gcs) {
            $line += () = $1 =~ /\n/g;
            next;
        }
        $lineStart = 0;
        if ($text =~ m{\G(//[^\n]*)}gc) {
            next;
        }
        if ($text =~ m{\G(/\*.*?\*/)}gcs) {
            $line += () = $1 =~ /\n/g;
            next;
        }
        my ($kind, $t);
        if ($text =~ /\G(R"([^(\s]*)\(.*?\)\2")/gcs) {
            ($kind, $t) = ('string', $1);
        } elsif ($text =~ /\G((?:u8|[uUL])?"(?:[^"\\\n]|\\.)*")/gc) {
            ($kind, $t) = ('string', $1);
        } elsif ($text =~ /\G((?:u8|[uUL])?'(?:[^'\\\n]|\\.)*')/gc) {
            ($kind, $t) = ('string', $1);
        } elsif ($text =~ /\G([A-Za-z_]\w*)/gc) {
            ($kind, $t) = ('name', $1);
        } elsif ($text =~ /\G(\.?\d(?:[eEpP][+-]|'\w|[\w.])*)/gc) {
            ($kind, $t) = ('number', $1);
        } else {
            $kind = 'punct';
            $t = substr($text, $at, 1);
            for my $op (@kOperators) {
                if (substr($text, $at, length $op) eq $op) {
                    $t = $op;
                    last;
                }
            }
            pos($text) = $at + length $t;
        }
        my $end = $at + length $t;
        my $before = $at == 0 || substr($text, $at - 1, 1) =~ /\s/;
        my $after = $end >= length($text) || substr($text, $end, 1) =~ /\s/;
        push @tokens, [$kind, $t, $at, $end, $line, $before ? 1 : 0, $after ? 1 : 0];
        $line += () = $t =~ /\n/g;
    }
    return @tokens;
}

# Tokens as the code has them, a blank where there was any: [text, blank
# before] pairs.
sub Display
{
    my $s = '';
    for my $item (@_) {
        $s .= ' ' if $item->[1] && $s ne '';
        $s .= $item->[0];
    }
    return $s;
}

# Statements as [first token, last token, whether in a class body].
sub Statements
{
    my (@tokens) = @_;
    my @statements;
    my ($start, $depth) = (0, 0);
    my @closers; # what each open bracket ends with
    my @blocks;  # for each open block: whether it is a class body
    for my $i (0 .. $#tokens) {
        my $t = $tokens[$i][1];
        my $p = $i > 0 ? $tokens[$i - 1] : undef;
        # A brace after "return", "=", "," or "(", or right after a name, as in
        # "Coord{size}", holds a value, not statements.
        my $init = $t eq '{' && $p
            && ($p->[1] =~ /^(?:return|=|,|\()$/ || ($p->[0] eq 'name' && !$tokens[$i][5]));
        if ($t eq '(' || $t eq '[' || $init || ($t eq '{' && $depth > 0)) {
            push @closers, $t eq '(' ? ')' : $t eq '[' ? ']' : '}';
            $depth++;
        } elsif ($depth > 0 && $t eq $closers[-1]) {
            pop @closers;
            $depth--;
        } elsif ($depth == 0 && ($t eq ';' || $t eq '{' || $t eq '}')) {
            my $last = $i - ($t eq ';' ? 0 : 1);
            push @statements, [$start, $last, @blocks && $blocks[-1]] if $last >= $start;
            if ($t eq '{') {
                my @head = map { $_->[1] } @tokens[$start .. $i - 1];
                push @blocks, (grep({ /^(?:class|struct|union|enum)$/ } @head)
                               && !grep({ $_ eq '(' } @head)) ? 1 : 0;
            } elsif ($t eq '}') {
                pop @blocks;
            }
            $start = $i + 1;
        }
    }
    return @statements;
}

sub Close
{
    my ($tokens, $open) = @_;
    my $depth = 0;
    for my $i ($open .. $#$tokens) {
        $depth++ if $tokens->[$i][1] eq '(';
        $depth-- if $tokens->[$i][1] eq ')';
        return $i if $depth == 0;
    }
    return -1;
}

my %kRelational = ('<' => ['<='], '<=' => ['<'], '>' => ['>='], '>=' => ['>'],
                   '==' => ['!='], '!=' => ['==']);
my %kArithmetic = ('+' => ['-'], '-' => ['+'], '*' => ['/'], '/' => ['*'], '%' => ['*'],
                   '&' => ['|'], '|' => ['&'], '^' => ['|'], '<<' => ['>>'], '>>' => ['<<'],
                   '+=' => ['-='], '-=' => ['+='], '*=' => ['/='], '/=' => ['*='],
                   '|=' => ['&='], '&=' => ['|='], '++' => ['--'], '--' => ['++']);
my %kLogical = ('&&' => ['||'], '||' => ['&&']);
my %kKeywords = map { $_ => 1 } qw(return break continue goto throw delete new using typedef
    static_assert namespace template typename class struct enum case default public private
    protected if else for while do switch sizeof const constexpr static auto thread_local
    inline extern explicit virtual operator);

# Whether the statement part is a declaration: two names side by side
# ("int n", "const char* p" by the left-bound "*"), or a template type.
sub IsDeclaration
{
    my ($tokens, $from, $to) = @_;
    return 1 if $kKeywords{$tokens->[$from][1]};
    for my $i ($from .. $to - 1) {
        my ($a, $b) = ($tokens->[$i], $tokens->[$i + 1]);
        last if $a->[1] =~ /^(?:=|\(|[-+*\/%&|^]=|<<=|>>=)$/;
        return 1 if ($a->[0] eq 'name' || $a->[1] eq '>') && $b->[0] eq 'name';
        return 1 if $a->[0] eq 'name' && $b->[1] =~ /^[*&]$/ && !$b->[5];
    }
    return 0;
}

sub IsLiteral
{
    my ($tok) = @_;
    return $tok->[0] eq 'number' || $tok->[0] eq 'string' || $tok->[1] =~ /^(?:true|false)$/;
}

# Whether the statement [first, last] declares a constant given one literal,
# as "static constexpr std::int32_t kKeyA = 4;".
sub IsLiteralConstant
{
    my ($tokens, $first, $last) = @_;
    my @texts = map { $_->[1] } @$tokens[$first .. $last];
    my ($equals) = grep { $texts[$_] eq '=' } 0 .. $#texts;
    return 0 unless defined $equals && $texts[-1] eq ';' && grep { /^const(?:expr)?$/ } @texts;
    my $value = $first + $equals + 1;
    $value++ if $tokens->[$value][1] eq '-';
    return $value == $last - 1 && IsLiteral($tokens->[$value]);
}

# Whether the statement [first, last] declares a table: its value a list of
# literals in braces, which may hold calls on literals (a glyph made from its
# picture) and nested lists. The table's size, if it is written, goes with it.
sub IsDataTable
{
    my ($tokens, $first, $last) = @_;
    return 0 unless $last - $first >= 3 && $tokens->[$last][1] eq ';'
        && $tokens->[$last - 1][1] eq '}';
    my $open = $last - 1;
    for (my $depth = 0; $open >= $first; $open--) {
        $depth++ if $tokens->[$open][1] eq '}';
        $depth-- if $tokens->[$open][1] eq '{';
        last if $depth == 0;
    }
    return 0 if $open <= $first;
    my $head = $tokens->[$open - 1];
    return 0 unless $head->[1] eq '=' || $head->[1] eq ']'
        || ($head->[0] eq 'name' && !$kKeywords{$head->[1]});
    return 0 unless IsDeclaration($tokens, $first, $open - 1);
    my $literals = 0;
    for my $i ($open .. $last - 1) {
        my $t = $tokens->[$i];
        next if IsLiteral($t) && ++$literals;
        next if $t->[1] =~ /^(?:[{},()-]|::)$/;
        next if $t->[0] eq 'name' && $tokens->[$i + 1][1] =~ /^(?:\(|::)$/;
        return 0;
    }
    # An empty list ("table{}") only sets a variable to zero.
    return $literals > 0;
}

# Every mutant of one file: [line, what, start, end, replacement, key]; and
# how many more its data would have given (see the top of this file).
sub Mutants
{
    my ($file, $text) = @_;
    my @tokens = Tokens($text);
    my @statements = Statements(@tokens);
    my $constantsOnly = @statements && !grep { !IsLiteralConstant(\@tokens, $_->[0], $_->[1]) } @statements;
    my @mutants;
    my %seen;
    my ($data, $mark, $isData) = (0, 0, 0);
    for my $s (@statements) {
        my ($first, $last, $inClass) = @$s;
        # Never run: a static assertion that fails stops the build, and the
        # release build leaves assert out.
        next if $tokens[$first][1] =~ /^(?:static_assert|assert)$/;
        # Made like the others, then counted and dropped (in the block
        # after the loop's body, which every "next" passes through).
        $mark = @mutants;
        $isData = $constantsOnly || IsDataTable(\@tokens, $first, $last);
        my @items = map { [$_->[1], $_->[5]] } @tokens[$first .. $last];
        my $before = Display(@items);
        # One edit: tokens [from, to] of the statement become @new ([text,
        # blank before] pairs), the file's bytes [start, end) $replacement.
        my $add = sub {
            my ($what, $from, $to, $replacement, @new) = @_;
            $new[0][1] = $tokens[$from][5];
            my @after = @items;
            splice @after, $from - $first, $to - $from + 1, @new;
            my $after = Display(@after);
            my $key = "$file\n$before\n$after";
            my $n = $seen{$key}++;
            push @mutants, [$tokens[$from][4], $what, $tokens[$from][2], $tokens[$to][3],
                            $replacement, $key . ($n ? "\n$n" : '')];
        };
        for my $i ($first .. $last) {
            my $tok = $tokens[$i];
            my ($kind, $t) = @$tok;
            my $binary = $tok->[5] && $tok->[6] && $i > $first;
            for my $table ([\%kRelational, 'relational'], [\%kArithmetic, 'arithmetic'],
                           [\%kLogical, 'logical']) {
                my ($swaps, $name) = @$table;
                next unless $swaps->{$t};
                # Binary operators stand between blanks (the code is
                # clang-formatted); "++" and "--" touch their operand.
                next unless $binary || ($t =~ /^(?:\+\+|--)$/ && !($tok->[5] && $tok->[6]));
                $add->("$name $t to $_", $i, $i, $_, [$_, 1]) for @{$swaps->{$t}};
            }
            if ($kind eq 'number' && $t =~ /^(0[xX][0-9a-fA-F]+|\d+)([uUlL]*)$/) {
                my ($digits, $suffix) = ($1, $2);
                my $v = $digits =~ /^0[xX]/ ? hex $digits : $digits =~ /^0\d/ ? oct $digits : $digits;
                next if $v > 2**52;
                my @values = $v == 0 ? (1) : $v == 1 ? (2, 0) : ($v + 1, $v - 1, 0);
                $add->("constant $t to $_$suffix", $i, $i, "$_$suffix", ["$_$suffix", 1]) for @values;
            }
            if ($t eq 'true' || $t eq 'false') {
                my $other = $t eq 'true' ? 'false' : 'true';
                $add->("constant $t to $other", $i, $i, $other, [$other, 1]);
            }
            if (($t eq 'if' || $t eq 'while') && $i < $last && $tokens[$i + 1][1] eq '(') {
                my $close = Close(\@tokens, $i + 1);
                next if $close < 0 || $close > $last || $close == $i + 2;
                my ($from, $to) = ($i + 2, $close - 1);
                my $inner = substr($text, $tokens[$from][2], $tokens[$to][3] - $tokens[$from][2]);
                my @inner = map { [$_->[1], $_->[5]] } @tokens[$from .. $to];
                $inner[0][1] = 0;
                $add->("condition of $t negated", $from, $to, "!($inner)", ['!', 1], ['(', 0],
                       @inner, [')', 0]);
            }
        }
        # The simple statement at the end, past labels and control heads.
        my $k = $first;
        while ($k <= $last) {
            my $t = $tokens[$k][1];
            if ($t eq 'case' || $t eq 'default') {
                $k++ while $k <= $last && $tokens[$k][1] ne ':';
                $k++;
            } elsif ($t eq 'else' || $t eq 'do') {
                $k++;
            } elsif (($t eq 'if' || $t eq 'while' || $t eq 'for' || $t eq 'switch') && $k < $last
                     && $tokens[$k + 1][1] eq '(') {
                my $close = Close(\@tokens, $k + 1);
                last if $close < 0;
                $k = $close + 1;
            } else {
                last;
            }
        }
        # Members of a class are declarations, not statements to delete.
        next if $inClass || !($k < $last && $tokens[$last][1] eq ';');
        if ($tokens[$k][1] eq 'return') {
            my @value = map { $_->[1] } @tokens[$k + 1 .. $last - 1];
            my $value = join ' ', @value;
            next if $value =~ /^(?:|\{ \}|false|true|0|nullptr|\* this)$/;
            $add->('return value to {}', $k + 1, $last - 1, '{}', ['{', 1], ['}', 0]);
        } elsif (($tokens[$k][0] eq 'name' || $tokens[$k][1] eq '::' || $tokens[$k][1] eq '++'
                  || $tokens[$k][1] eq '--')
                 && !IsDeclaration(\@tokens, $k, $last)) {
            my @stmt = map { $_->[1] } @tokens[$k .. $last];
            my $isCall = grep { $_ eq '(' } @stmt;
            my $isAssign = grep { /^(?:=|[-+*\/%&|^]=|<<=|>>=|\+\+|--)$/ } @stmt;
            $add->('statement deleted', $k, $last, '{}', ['{', 1], ['}', 0]) if $isCall || $isAssign;
        }
    } continue {
        if ($isData) {
            $data += () = splice @mutants, $mark;
            $isData = 0;
        }
    }
    return (\@mutants, $data);
}

# 32-bit FNV-1a, in integers that never leave 64 bits.
sub Hash
{
    my ($s) = @_;
    my $h = 2166136261;
    for my $c (unpack 'C*', $s) {
        $h = (($h ^ $c) * 16777619) & 0xffffffff;
    }
    return $h;
}

sub Id
{
    my ($key) = @_;
    return sprintf '%08x%08x', Hash($key), Hash("id\n$key");
}

sub ReadText
{
    my ($path) = @_;
    open(my $f, '<', $path) or die "cannot read $path: $!\n";
    local $/;
    my $text = <$f>;
    close $f;
    return $text;
}

# The files under the folders @$dirs of $root whose names match $pattern,
# as paths from $root, sorted.
sub FilesUnder
{
    my ($root, $pattern, @dirs) = @_;
    my @files;
    while (@dirs) {
        my $dir = shift @dirs;
        opendir(my $d, "$root/$dir") or next;
        for my $e (sort grep { !/^\./ } readdir $d) {
            if (-d "$root/$dir/$e") {
                push @dirs, "$dir/$e";
            } elsif ($e =~ $pattern) {
                push @files, "$dir/$e";
            }
        }
        closedir $d;
    }
    return sort @files;
}

# Every mutant of the files, and how many their data would have given.
sub AllMutants
{
    my ($src, @files) = @_;
    my @all;
    my $data = 0;
    for my $file (@files) {
        my ($mutants, $left) = Mutants($file, ReadText("$src/$file"));
        $data += $left;
        for my $m (@$mutants) {
            push @all, { file => $file, line => $m->[0], what => $m->[1], start => $m->[2],
                         end => $m->[3], replacement => $m->[4], key => $m->[5],
                         id => Id($m->[5]) };
        }
    }
    return (\@all, $data);
}

sub Squeeze
{
    my ($s) = @_;
    $s =~ s/\s+//g;
    return $s;
}

# The reviewed equivalents: "@ file: reason", then "- " lines (the statement)
# and "+ " lines (the statement as the mutant has it, or "*" for every mutant
# of the statement).
sub Equivalents
{
    my ($path) = @_;
    my @entries;
    return @entries unless -e $path;
    open(my $in, '<', $path) or die "cannot read $path: $!\n";
    my $e;
    while (my $line = <$in>) {
        chomp $line;
        if ($line =~ /^@ ([^:]+): (.*)$/) {
            $e = { file => $1, reason => $2, from => '', to => '', line => $., used => 0 };
            push @entries, $e;
        } elsif ($line =~ /^- (.*)$/ && $e) {
            $e->{from} .= $1;
        } elsif ($line =~ /^\+ (.*)$/ && $e) {
            $e->{to} .= $1;
        } elsif ($line !~ /^\s*(?:#.*)?$/) {
            die "$path:$.: not understood: $line\n";
        }
    }
    close $in;
    $_->{from} = Squeeze($_->{from}), $_->{to} = Squeeze($_->{to}) for @entries;
    return @entries;
}

sub Entry
{
    my ($m) = @_;
    my (undef, $before, $after) = split /\n/, $m->{key};
    return "@ $m->{file}: $m->{what} (line $m->{line})\n- $before\n+ $after\n";
}


# The mutants to run, in file order, for the product files of $src (or only
# $only, a path or a file name): the $count whose hash with $seed ranks
# lowest, or all of them for 0, the reviewed equivalents left out. Dies
# naming every entry of $equivalents that matches no mutant of the files
# looked at.
sub Plan
{
    my ($src, $equivalents, $seed, $count, $only) = @_;
    my @files = FilesUnder($src, qr/\.(?:cpp|h)$/, @kProductDirs);
    if ($only ne '') {
        @files = grep { $_ eq $only || m{/\Q$only\E$} } @files;
        die "no product file $only (" . join(', ', map { "$_/" } @kProductDirs) . ")\n" unless @files;
    }
    my @entries = Equivalents("$src/$equivalents");
    my ($all, $data) = AllMutants($src, @files);
    my @run;
    my $known = 0;
    for my $m (@$all) {
        my (undef, $before, $after) = split /\n/, $m->{key};
        my ($b, $a) = (Squeeze($before), Squeeze($after));
        my @match = grep {
            $_->{file} eq $m->{file} && $_->{from} eq $b && ($_->{to} eq $a || $_->{to} eq '*')
        } @entries;
        $_->{used}++ for @match;
        if (@match) {
            $known++;
        } else {
            push @run, $m;
        }
    }
    # With one file looked at, the other files' entries are not judged; an
    # entry for a file that is gone is stale.
    my %looked = map { $_ => 1 } @files;
    my @stale = grep { !$_->{used} && ($only eq '' || $looked{$_->{file}}) } @entries;
    if (@stale) {
        print STDERR "stale equivalent (no such mutant now): $equivalents:$_->{line}: $_->{file}: $_->{reason}\n"
            for @stale;
        die scalar(@stale) . " stale equivalents: the code they were reviewed for has changed;"
            . " review each against today's code, then move its entry to the statement as it is"
            . " now, or remove it\n";
    }
    my %rank = map { $_->{id} => Hash("$seed\n$_->{key}") } @run;
    @run = sort { $rank{$a->{id}} <=> $rank{$b->{id}} || $a->{id} cmp $b->{id} } @run;
    my $total = @run;
    splice @run, $count if $count > 0 && $count < @run;
    print STDERR scalar(@run) . " of $total mutants in " . scalar(@files) . " files"
        . " ($known known equivalents and $data of data left out)\n";
    return sort { $a->{file} cmp $b->{file} || $a->{line} <=> $b->{line} || $a->{id} cmp $b->{id} } @run;
}

# Runs the command with its output in $log (appended to with $append); true
# when it succeeded.
my $running = 0;
sub Run
{
    my ($log, $append, @command) = @_;
    my $pid = fork() // die "cannot fork: $!\n";
    if ($pid == 0) {
        open(STDOUT, $append ? '>>' : '>', $log) && open(STDERR, '>&', \*STDOUT)
            && exec { $command[0] } @command;
        print STDERR "cannot run $command[0]: $!\n";
        _exit(127);
    }
    $running = $pid;
    waitpid($pid, 0);
    $running = 0;
    return $? == 0;
}

sub Log { print STDERR "[mutants] @_\n" }

sub Fail
{
    my ($log, $message) = @_;
    print STDERR ReadText($log);
    Log($message) if $message;
    exit 1;
}

# The fast suite, then the window suite, stopping at the first failure. The
# in-process tests take a few seconds in all and catch most faults, which
# then need not wait for the windows. Every test passes in a few seconds at
# most, even on two cores, so one that takes 15 s has been sent into a
# loop. The example programs' tests (games played in real time, seconds
# each) and the consumer builds (the whole framework built afresh) are left
# out: they use the framework only through its public calls, which the
# framework's own tests cover.
sub RunSuite
{
    my ($build, $jobs, $log) = @_;
    my @ctest = ('ctest', '--test-dir', $build, '-j', $jobs, '--timeout', 15, '--stop-on-failure',
                 '--no-tests=error');
    return Run($log, 0, @ctest, '-L', '^fast$')
        && Run($log, 1, @ctest, '-L', '^window$', '-E', 'Example\.|^Starter\.|^package_consumer_');
}

# The first test that failed, from a ctest log.
sub FirstFailure
{
    my ($log) = @_;
    for (split /\n/, ReadText($log)) {
        # A skipped test (one that needs what this machine lacks) failed nothing.
        next if m{\*\*\*Skipped};
        return $1 if m{^ *\d*/\d* Test *#\d*: (\S+) .*\*\*\*};
    }
    return '?';
}

# What the compiler made: one line per object file.
sub Objects
{
    my ($build) = @_;
    my @objects = map { "$build/$_" } FilesUnder($build, qr/\.o$/, '.');
    open(my $sums, '-|', 'cksum', @objects) or die "cannot run cksum: $!\n";
    local $/;
    my $text = <$sums>;
    close $sums or die "cksum failed\n";
    return $text;
}

sub WriteText
{
    my ($path, $text) = @_;
    open(my $out, '>', $path) or die "cannot write $path: $!\n";
    print $out $text;
    close $out or die "cannot write $path: $!\n";
}

sub Usage
{
    open(my $self, '<', __FILE__) or die "cannot read myself: $!\n";
    my $in = 0;
    while (<$self>) {
        $in = 1 if m{^#   scripts/mutants\.sh };
        print STDERR substr($_, 4) if $in;
        last if $in && /--list/;
    }
    exit 2;
}

my ($sample, $seed, $only, $listOnly) = ($kSample, $kSeed, '', 0);
while (@ARGV) {
    my $arg = shift @ARGV;
    if ($arg eq '--file' && @ARGV) {
        ($only, $sample) = (shift @ARGV, 0);
    } elsif ($arg eq '--sample' && @ARGV && $ARGV[0] =~ /^\d+$/) {
        $sample = shift @ARGV;
    } elsif ($arg eq '--all') {
        $sample = 0;
    } elsif ($arg eq '--seed' && @ARGV) {
        $seed = shift @ARGV;
    } elsif ($arg eq '--list') {
        $listOnly = 1;
    } else {
        Usage();
    }
}
my $root = abs_path(dirname(__FILE__) . '/../..');
chdir $root or die "cannot enter $root: $!\n";
$| = 1;

# The scratch copy, for a run: the sources as they are in this tree, edits
# included. Its folder goes with File::Temp's clean-up at exit, which a
# signal would skip.
my ($scratch, $src, $build) = ('', $root, '');
unless ($listOnly) {
    $scratch = tempdir('glowfield-mutants-XXXXXX', TMPDIR => 1, CLEANUP => 1);
    $SIG{INT} = $SIG{TERM} = sub {
        kill 'TERM', $running if $running;
        exit 130;
    };
    ($src, $build) = ("$scratch/src", "$scratch/build");
    mkdir $src or die "cannot make $src: $!\n";
    system('sh', '-c', 'tar -C "$1" --exclude="./build*" --exclude=./dist --exclude=./.git -cf - . '
           . '| tar -C "$2" -xf -', 'sh', $root, $src) == 0 or die "cannot copy the sources\n";
}

# The plan first: a stale equivalent fails the check before anything is built.
my @plan = eval { Plan($src, $kEquivalents, $seed, $sample, $only) };
if ($@) {
    print STDERR $@;
    exit 1;
}
unless (@plan) {
    Log('no mutants to run');
    exit 2;
}
if ($listOnly) {
    print Entry($_) for @plan;
    exit 0;
}
system('bash', 'scripts/deps.sh') == 0 or exit 1;
$ENV{XDG_RUNTIME_DIR} = "$scratch/runtime";
mkdir $ENV{XDG_RUNTIME_DIR}, 0700 or die "cannot make $ENV{XDG_RUNTIME_DIR}: $!\n";
# The tests' own temporary files go in the scratch folder too: a suite that
# stops at its first failure ends the tests still running before they clean
# up, and what they leave goes with the scratch copy.
$ENV{TMPDIR} = "$scratch/tmp";
mkdir $ENV{TMPDIR}, 0700 or die "cannot make $ENV{TMPDIR}: $!\n";

my $jobs = $ENV{GLOWFIELD_MUTANT_JOBS} || (`nproc 2>/dev/null` =~ /^(\d+)/ ? $1 : 2);
my $t0 = time;
Log("building the unchanged copy ($jobs jobs)");
# Without the examples, whose tests the suite leaves out (see RunSuite): a
# mutant of a public header then rebuilds only what is tested.
Run("$scratch/configure.log", 0, 'cmake', '-S', $src, '-B', $build, '-G', 'Ninja',
    '-DCMAKE_BUILD_TYPE=Release', '-DGLOWFIELD_BUILD_BENCHMARKS=OFF', '-DGLOWFIELD_BUILD_EXAMPLES=OFF')
    or Fail("$scratch/configure.log");
Run("$scratch/build.log", 0, 'cmake', '--build', $build, '-j', $jobs) or Fail("$scratch/build.log");
RunSuite($build, $jobs, "$scratch/suite.log")
    or Fail("$scratch/suite.log", 'the unchanged code fails its tests: nothing to measure');
my $objects = Objects($build);
Log('unchanged copy built and passing in ' . (time - $t0) . ' s');

my ($caught, $survived, $same, $broken) = (0, 0, 0, 0);
for my $m (@plan) {
    my $name = "$m->{file}:$m->{line}: $m->{what}";
    my $path = "$src/$m->{file}";
    my $original = ReadText($path);
    my $text = $original;
    substr($text, $m->{start}, $m->{end} - $m->{start}) = $m->{replacement};
    WriteText($path, $text);
    my $t = time;
    if (!Run("$scratch/build.log", 0, 'cmake', '--build', $build, '-j', $jobs)) {
        print "no build  $name\n";
        $broken++;
    } elsif (Objects($build) eq $objects) {
        print "same code $name\n";
        $same++;
    } elsif (RunSuite($build, $jobs, "$scratch/suite.log")) {
        printf "SURVIVED  %s (%d s)\n", $name, time - $t;
        print map { "            $_\n" } split /\n/, Entry($m);
        $survived++;
    } else {
        printf "caught    %s (%d s, by %s)\n", $name, time - $t, FirstFailure("$scratch/suite.log");
        $caught++;
    }
    # Back to the unchanged text, with a fresh time stamp so it is rebuilt.
    WriteText($path, $original);
}
Log('all in ' . (time - $t0) . ' s');

my $summary = "mutants: $caught caught, $survived survived";
$summary .= ", $same same code" if $same;
$summary .= ", $broken not building" if $broken;
print "$summary\n";
exit($survived ? 1 : 0);
