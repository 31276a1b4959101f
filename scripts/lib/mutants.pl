#!/usr/bin/perl
# The mutants of scripts/mutants.sh: generated from the C++ tokens of the
# product code, sampled, and planted one at a time. Plain Perl (strict and
# warnings only), as every Debian machine has it.
#
#   mutants.pl plan SRC EQUIVALENTS SEED COUNT [FILE]
#       One line per mutant to run, "ID<TAB>file:line<TAB>what", best first;
#       COUNT 0 means all of them. Known equivalents are left out; entries of
#       EQUIVALENTS that match no mutant are named on stderr ("stale").
#   mutants.pl apply SRC ID
#       Plants mutant ID in the copy of the sources at SRC.
#   mutants.pl show SRC ID
#       The mutant's entry in the form of the equivalents' list.
#
# A mutant is one edit of one statement: the statement's tokens from the
# previous ";", "{" or "}" to the next, outside parentheses. Its key is the
# file, that statement's tokens and the statement's tokens after the edit;
# spacing, comments and line breaks are not part of it, so reformatting or
# edits elsewhere leave it alone. The ID is a hash of the key (and of the
# statement's place among identical statements of the file, if any). The
# sample is the COUNT mutants whose hash with SEED is lowest: a mutant stays
# in or out of the sample whatever happens to the rest of the code.
use strict;
use warnings;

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

# Every mutant of one file: [line, what, start, end, replacement, key].
sub Mutants
{
    my ($file, $text) = @_;
    my @tokens = Tokens($text);
    my @mutants;
    my %seen;
    for my $s (Statements(@tokens)) {
        my ($first, $last, $inClass) = @$s;
        # Never run: a static assertion that fails stops the build, and the
        # release build leaves assert out.
        next if $tokens[$first][1] =~ /^(?:static_assert|assert)$/;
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
    }
    return @mutants;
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

sub ProductFiles
{
    my ($src) = @_;
    my @files;
    my @dirs = ('app', 'platform', 'geometry', 'image', 'draw', 'audio');
    while (@dirs) {
        my $dir = shift @dirs;
        opendir(my $d, "$src/$dir") or next;
        for my $e (sort grep { !/^\./ } readdir $d) {
            if (-d "$src/$dir/$e") {
                push @dirs, "$dir/$e";
            } elsif ($e =~ /\.(?:cpp|h)$/) {
                push @files, "$dir/$e";
            }
        }
        closedir $d;
    }
    return sort @files;
}

sub AllMutants
{
    my ($src, @files) = @_;
    my @all;
    for my $file (@files) {
        for my $m (Mutants($file, ReadText("$src/$file"))) {
            push @all, { file => $file, line => $m->[0], what => $m->[1], start => $m->[2],
                         end => $m->[3], replacement => $m->[4], key => $m->[5],
                         id => Id($m->[5]) };
        }
    }
    return @all;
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

my $action = shift @ARGV // '';
if ($action eq 'plan') {
    my ($src, $equivalents, $seed, $count, $only) = @ARGV;
    my @files = ProductFiles($src);
    if (defined $only && $only ne '') {
        @files = grep { $_ eq $only || m{/\Q$only\E$} } @files;
        die "no product file $only (app/, platform/, geometry/, image/, draw/, audio/)\n" unless @files;
    }
    my @entries = Equivalents($equivalents);
    my @run;
    my $known = 0;
    for my $m (AllMutants($src, @files)) {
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
    for my $e (grep { !$_->{used} } @entries) {
        # Only for the files looked at: with one file, the others' entries
        # are not stale.
        next unless grep { $_ eq $e->{file} } @files;
        print STDERR "stale equivalent (no such mutant now, ignored): $equivalents:$e->{line}: $e->{file}: $e->{reason}\n";
    }
    my %rank = map { $_->{id} => Hash("$seed\n$_->{key}") } @run;
    @run = sort { $rank{$a->{id}} <=> $rank{$b->{id}} || $a->{id} cmp $b->{id} } @run;
    my $total = @run;
    splice @run, $count if $count > 0 && $count < @run;
    print STDERR scalar(@run) . " of $total mutants in " . scalar(@files)
        . " files ($known known equivalents left out)\n";
    print "$_->{id}\t$_->{file}:$_->{line}\t$_->{what}\n" for @run;
} elsif ($action eq 'apply' || $action eq 'show') {
    my ($src, $id) = @ARGV;
    my ($m) = grep { $_->{id} eq $id } AllMutants($src, ProductFiles($src));
    die "no mutant $id\n" unless $m;
    if ($action eq 'show') {
        print Entry($m);
        exit 0;
    }
    my $path = "$src/$m->{file}";
    my $text = ReadText($path);
    substr($text, $m->{start}, $m->{end} - $m->{start}) = $m->{replacement};
    open(my $out, '>', $path) or die "cannot write $path: $!\n";
    print $out $text;
    close $out;
} else {
    die "usage: mutants.pl plan SRC EQUIVALENTS SEED COUNT [FILE] | apply SRC ID | show SRC ID\n";
}
