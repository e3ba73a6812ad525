// A compact department picker: a button in input style opening a list box; a press anywhere outside
// closes it.
import { useEffect, useRef, useState } from 'react';
import { Icons } from '../../frame/Icons';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';

interface DepartmentDropdownProps {
  value: string;
  options: string[];
  onChange: (department: string) => void;
  label: string;
  disabled?: boolean;
  /** Why the picker is disabled, when it is for good. */
  title?: string;
}

const shown = (name: string) => cutText(name) || '未分配';
const cut = { overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' } as const;

export function DepartmentDropdown({
  value,
  options,
  onChange,
  label,
  disabled = false,
  title,
}: DepartmentDropdownProps) {
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const closeOutside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, [open]);

  const choose = (option: string) => {
    setOpen(false);
    onChange(option);
  };
  const keys = open ? uniqueKeys(options) : [];

  return (
    <div ref={root} style={{ position: 'relative', maxWidth: 160, minWidth: 0 }}>
      <button
        type="button"
        className="input"
        aria-label={label}
        aria-haspopup="listbox"
        aria-expanded={open}
        disabled={disabled}
        title={title ?? value}
        onClick={() => setOpen((was) => !was)}
        style={{
          display: 'flex',
          alignItems: 'center',
          gap: 6,
          padding: '6px 10px',
          fontSize: 13,
          textAlign: 'left',
        }}
      >
        <span style={{ flex: 1, ...cut }}>{shown(value)}</span>
        <Icons.ChevronDown size={14} style={{ flex: 'none' }} />
      </button>
      {open && (
        <div
          role="listbox"
          aria-label={`${label}选项`}
          data-testid="dept-options"
          className="glass"
          style={{
            position: 'absolute',
            top: 'calc(100% + 4px)',
            left: 0,
            zIndex: 20,
            minWidth: 160,
            maxWidth: 220,
            maxHeight: 240,
            overflowY: 'auto',
            padding: 4,
            borderRadius: 'var(--r-md)',
            background: 'var(--bg-1)',
            boxShadow: 'var(--shadow-md)',
          }}
        >
          {options.map((option, index) => {
            const selected = option === value;
            return (
              <div
                key={keys[index]}
                role="option"
                aria-selected={selected}
                className="tk-dept-option"
                title={option}
                onClick={() => choose(option)}
                style={selected ? { ...cut, background: 'var(--brand-grad)', color: '#fff' } : cut}
              >
                {shown(option)}
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}
