import { useId } from 'react';

/** The product mark drawn large for the splash, with finer lines than the icon. */
export function SplashLogo({ shrink }: { shrink: boolean }) {
  const gradient = `splash-logo-grad-${useId().replace(/:/g, '')}`;
  const paint = `url(#${gradient})`;
  return (
    <svg
      className={shrink ? 'splash-logo shrink' : 'splash-logo'}
      width={64}
      height={64}
      viewBox="0 0 24 24"
      fill="none"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      <defs>
        <linearGradient id={gradient} x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stopColor="#4F8DFF" />
          <stop offset="0.55" stopColor="#7B5CFF" />
          <stop offset="1" stopColor="#22D3EE" />
        </linearGradient>
      </defs>
      <path
        d="M12 2.6 20 7v10l-8 4.4L4 17V7z"
        fill={paint}
        fillOpacity={0.18}
        stroke={paint}
        strokeWidth={1.2}
      />
      <circle cx="12" cy="12" r="2.4" fill={paint} />
      <path d="M12 5.5v3.4M12 15.1v3.4M5.5 12H9M15 12h3.5" stroke={paint} strokeWidth={1.4} />
    </svg>
  );
}
