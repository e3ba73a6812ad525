import type { CSSProperties } from 'react';
import type { ImplementStep } from './implementSteps';
import { headingStyle } from './widgetStyles';
import { ownEntry } from '../../lib/readers';
import { uniqueKeys } from '../../lib/rowKeys';

const STATUS_TEXT: Readonly<Record<string, string>> = { done: '已完成', running: '进行中' };

function dotStyle(status: string): CSSProperties {
  const base: CSSProperties = { width: 8, height: 8, borderRadius: '50%', flex: 'none' };
  if (status === 'done') return { ...base, background: 'var(--success)' };
  if (status === 'running') {
    return { ...base, background: 'var(--brand-1)', boxShadow: '0 0 0 3px rgba(79, 141, 255, 0.18)' };
  }
  return { ...base, background: 'var(--text-3)' };
}

/** The running project's steps with their status; nothing without steps. */
export function ExecutionTimeline({ steps }: { steps: ImplementStep[] }) {
  if (steps.length === 0) return null;
  const keys = uniqueKeys(steps.map((step) => step.label));
  return (
    <div data-testid="execution-timeline">
      <div style={headingStyle}>执行时间线</div>
      <ol style={{ listStyle: 'none', margin: 0, padding: 0, display: 'grid', gap: 6 }}>
        {steps.map((step, index) => (
          <li
            key={keys[index]}
            data-status={step.status}
            style={{
              display: 'flex',
              alignItems: 'center',
              gap: 8,
              fontSize: 13,
              color: step.status === 'done' || step.status === 'running' ? undefined : 'var(--text-3)',
            }}
          >
            <span style={dotStyle(step.status)} aria-hidden="true" />
            {step.label} · {ownEntry(STATUS_TEXT, step.status) ?? '待执行'}
          </li>
        ))}
      </ol>
    </div>
  );
}
