// The enterprise chooser of the registration form: searches the platform's directory as the user types.
import { useEffect, useMemo, useRef, useState } from 'react';
import { searchEnterprises } from '../../api/auth';
import { LoadFailedLine, STILL_LOADING_TEXT } from '../../kit/LoadFailedLine';
import { Icons } from '../../kit/Icons';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import type { Enterprise } from '../../state/types';

/** Why an enterprise without an id cannot be chosen: registration names the enterprise by it. */
export const NO_ENTERPRISE_ID = '平台未给出该企业的标识，暂不能选择';

export interface EnterprisePickerProps {
  value: Enterprise | null;
  onChange: (enterprise: Enterprise) => void;
}

/** The answer of one search: the enterprises found, or none when the search failed. */
interface SearchAnswer {
  query: string;
  items: Enterprise[] | null;
}

export function EnterprisePicker({ value, onChange }: EnterprisePickerProps) {
  const [open, setOpen] = useState(false);
  const [query, setQuery] = useState('');
  const [answer, setAnswer] = useState<SearchAnswer | null>(null);
  const root = useRef<HTMLDivElement>(null);
  const search = useRef<HTMLInputElement>(null);

  // One search per query; an answer that arrives after the query changed again is dropped.
  useEffect(() => {
    // A newer text or leaving cancels the search; an answer that arrives all the same is dropped.
    const superseded = new AbortController();
    const { signal } = superseded;
    searchEnterprises(query, signal).then(
      (items) => signal.aborted || setAnswer({ query, items }),
      () => signal.aborted || setAnswer({ query, items: null }),
    );
    return () => superseded.abort();
  }, [query]);

  // Only the answer to the text in the field is listed: the companies of an earlier text are not
  // what was searched for, and a failed search says nothing about whether a company has joined.
  const searching = answer?.query !== query;
  const results = searching ? null : answer.items;
  const searchFailed = !searching && answer.items === null;

  useEffect(() => {
    if (!open) return;
    search.current?.focus();
    const closeOutside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', closeOutside);
    return () => document.removeEventListener('mousedown', closeOutside);
  }, [open]);

  const keys = useMemo(() => uniqueKeys((results ?? []).map((enterprise) => enterprise.id)), [results]);

  const choose = (enterprise: Enterprise) => {
    onChange(enterprise);
    setOpen(false);
    setQuery('');
  };

  return (
    <div className="ent-picker" ref={root}>
      <button
        type="button"
        className="ent-control"
        aria-haspopup="listbox"
        aria-expanded={open}
        onClick={() => setOpen((was) => !was)}
      >
        <Icons.Building size={16} className="ent-control-icon" />
        <span className="ent-control-text" title={value?.name}>
          {value ? cutText(value.name) : <span className="dim">搜索并选择您所属的企业</span>}
        </span>
        <Icons.ChevronDown size={16} className={open ? 'ent-chevron open' : 'ent-chevron'} />
      </button>
      {open ? (
        <div className="ent-dropdown glass" role="listbox">
          <div className="ent-search">
            <Icons.Search size={15} />
            <input
              ref={search}
              className="ent-search-input"
              placeholder="输入企业名称搜索…"
              value={query}
              onChange={(event) => setQuery(event.target.value)}
            />
          </div>
          {results && results.length > 0 ? (
            <div className="ent-options">
              {results.map((enterprise, i) => {
                const selected = Boolean(enterprise.id) && value?.id === enterprise.id;
                const meta = `${enterprise.industry} · ${enterprise.size}`;
                return (
                  <button
                    type="button"
                    role="option"
                    aria-selected={selected}
                    key={keys[i]}
                    className={selected ? 'ent-option selected' : 'ent-option'}
                    disabled={!enterprise.id}
                    title={enterprise.id ? undefined : NO_ENTERPRISE_ID}
                    onClick={() => choose(enterprise)}
                  >
                    <span className="ent-avatar">{Array.from(enterprise.short.slice(0, 2))[0] ?? ''}</span>
                    <span className="ent-info">
                      <span className="ent-name" title={enterprise.name}>
                        {cutText(enterprise.name)}
                      </span>
                      <span className="ent-meta dim cut" title={meta}>
                        {cutText(meta)}
                      </span>
                    </span>
                    {selected ? <Icons.Check size={16} className="ent-check" /> : null}
                  </button>
                );
              })}
            </div>
          ) : searching ? (
            <div className="ent-empty dim">{STILL_LOADING_TEXT}</div>
          ) : (
            <div className="ent-empty">
              <Icons.Alert size={18} />
              {searchFailed ? (
                <LoadFailedLine failed />
              ) : (
                <div>
                  <div className="ent-empty-title">该公司尚未加入我们</div>
                  <div className="ent-empty-sub dim">请联系管理员协助入驻</div>
                </div>
              )}
            </div>
          )}
          <div className="ent-footer dim">未找到企业？请联系管理员将贵公司加入平台</div>
        </div>
      ) : null}
    </div>
  );
}
